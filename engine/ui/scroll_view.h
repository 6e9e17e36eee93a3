#pragma once
// A clipped window onto a container that the finger drags. While scrolling is on it claims and
// swallows touches that begin inside its visible view; on release the container is brought back
// inside its bounds. The content offset is the container's position.
#include "engine/events/listeners.h"
#include "engine/node/layer.h"

namespace engine {

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };
    static Ref<ScrollView> create(Size viewSize, Node* container = nullptr);
    bool init() override { return Layer::init(); }
    const char* kind() const override { return "ScrollView"; }

    void setViewSize(Size s);
    Size viewSize() const { return view_; }
    void setContainer(Node* container);
    Node* container() const { return container_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }
    void setScrollingEnabled(bool on) { scrolling_ = on; }
    bool isScrollingEnabled() const { return scrolling_; }
    void setContentOffset(Vec2 offset);
    Vec2 contentOffset() const;
    void setContentSize(Size s) override; // the container's size
    // Smallest and largest offsets that keep the container covering the view.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void onEnter() override;
    void onExit() override;
    void draw(DrawList& out, const Affine& world) const override;              // pushes the clip
    void drawAfterChildren(DrawList& out, const Affine& world) const override; // pops it

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void relocateContainer();
    Size view_;
    Size containerSize_;
    Node* container_ = nullptr;
    Direction direction_ = Direction::Both;
    bool scrolling_ = true;
    Ref<TouchListener> listener_;
    Vec2 lastTouch_;
    int touchId_ = -1;
};

} // namespace engine
