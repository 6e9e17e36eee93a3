#pragma once
// The scene-graph node: transform, z-order, children, actions, schedules.
//
// Node to parent: p' = position + R(rotation)·S(scale)·(p − anchorPx). With "ignore anchor for
// position" (layers, scenes): p' = position + anchorPx + R·S·(p − anchorPx).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/math/affine.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {

class Action;
class DrawList;

class Node : public RefCounted {
public:
    static Ref<Node> create();
    Node();
    ~Node() override;

    virtual bool init() { return true; }
    // "Node", "Sprite", "Layer", ... as the scene dump names it.
    virtual const char* kind() const { return "Node"; }
    // The node's dynamic C++ class without namespaces ("TyreRepair").
    std::string className() const;

    // --- transform -------------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) {
        position_ = p;
        moved();
    }
    void setPosition(float x, float y) {
        position_ = {x, y};
        moved();
    }
    void setPositionX(float x) {
        position_.x = x;
        moved();
    }
    void setPositionY(float y) {
        position_.y = y;
        moved();
    }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        moved();
    }
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    Size contentSize() const { return size_; }
    virtual void setContentSize(Size s) {
        size_ = s;
        moved();
    }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setScale(float s) {
        scaleX_ = scaleY_ = s;
        moved();
    }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        moved();
    }
    void setScaleX(float s) {
        scaleX_ = s;
        moved();
    }
    void setScaleY(float s) {
        scaleY_ = s;
        moved();
    }
    // Degrees; positive turns clockwise on screen.
    float rotation() const { return rotation_; }
    void setRotation(float degrees) {
        rotation_ = degrees;
        moved();
    }
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorForPosition(bool ignore) {
        ignoreAnchor_ = ignore;
        moved();
    }

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const; // through every ancestor, the scene included
    Affine worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The transformed content rectangle as an axis-aligned box in the parent's space.
    Rect boundingBox() const;
    // The same box in world space (what a touch is tested against).
    Rect worldBoundingBox() const;

    // --- look --------------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    Color3 color() const { return color_; }
    virtual void setColor(Color3 c) { color_ = c; }

    // --- identity and order ------------------------------------------------------------------
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int localZOrder() const { return localZ_; }
    void setLocalZOrder(int z); // re-sorts the parent's children
    float globalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) {
        globalZ_ = z;
        reordered();
    }

    // --- tree ----------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    // Stops the child's actions, schedules and listeners (its subtree's too), then releases it.
    void removeChild(Node* child);
    void removeAllChildren();
    void removeFromParent();
    Node* parent() const { return parent_; }
    // Ordered by local z-order, ties by order of insertion.
    const std::vector<Node*>& children() const;
    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;

    // --- running ---------------------------------------------------------------------------------
    // True while the node is in the running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and its subtree.
    void cleanup();

    // --- actions ---------------------------------------------------------------------------------
    // Actions on a node that is not running wait and start counting when it enters the running scene.
    Action* runAction(Ref<Action> action);
    void stopAllActions();
    void stopActionByTag(int tag);
    // Counts actions that have not finished yet.
    std::size_t numberOfRunningActions() const;

    // --- scheduling ------------------------------------------------------------------------------
    void scheduleOnce(std::function<void()> fn, float delay, const std::string& key);
    // interval 0: every frame; otherwise every interval, at most once per frame. dt is the time since last
    // call.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;
    virtual void update(float /*dt*/) {}

    // --- drawing -----------------------------------------------------------------------------------
    // Emits this node's own primitives (not its children's).
    virtual void draw(DrawList& /*out*/, const Affine& /*world*/) const {}
    // Runs after the node's subtree has been drawn (a scroll view pops its clip here).
    virtual void drawAfterChildren(DrawList& /*out*/, const Affine& /*world*/) const {}

protected:
    // Closes the gaps removals left and restores the z-order before anyone reads the list.
    void tidyChildren() const;

private:
    // Any change to any transform (or to the tree) makes every cached world transform stale.
    static void moved() { ++transformEpoch_; }
    inline static std::uint64_t transformEpoch_ = 1;
    // Any change to the tree, z-orders or running state; the dispatcher keeps its order until then.
    static void reordered() { ++orderEpoch_; }
    inline static std::uint64_t orderEpoch_ = 1;

    friend class EventDispatcher; // stamps the touch order onto nodes while it sorts listeners

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3 color_;
    int tag_ = 0;
    std::string name_;
    int localZ_ = 0;
    float globalZ_ = 0;
    std::uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    // A removed child leaves a null gap at its slot, closed in one pass by tidyChildren, so
    // taking many children out of a big parent costs no more per child than of a small one.
    mutable std::vector<Node*> children_;
    mutable std::size_t gaps_ = 0;
    mutable std::size_t slot_ = 0; // index in the parent's children_
    mutable bool childrenDirty_ = false;
    bool running_ = false;
    mutable Affine world_;
    mutable std::uint64_t worldEpoch_ = 0;
    mutable std::uint64_t orderStamp_ = 0;
    mutable int orderIndex_ = 0;
};

} // namespace engine
