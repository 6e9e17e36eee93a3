/*
 * Maintains the tree of reference-counted nodes, turns their placement into transforms, and passes
 * their actions and timed calls to the director's managers. A parent holds one reference per
 * child, taken in addChild and given back on removal or in the destructor. Child lists are
 * repaired lazily: changes leave null gaps or a dirty flag, and tidyChildren settles both when
 * children() is read. Two counters shared by all nodes mark cached world transforms and cached
 * orders as stale. Removal runs onExit, cleanup, detach and release in that order, so the
 * callbacks still find the parent.
 */
#include "engine/node/node.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/actions/action.h"
#include "engine/base/log.h"
#include "engine/director/director.h"

namespace engine {
namespace {

// One counter serves every parent, so no two arrivals are equal and the sort by z and arrival has
// no ties left.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// The subtree's children as owned references: callbacks in onEnter/onExit may remove siblings.
std::vector<Ref<Node>> heldChildren(const std::vector<Node*>& children) {
    std::vector<Ref<Node>> held;
    held.reserve(children.size());
    for (Node* child : children) {
        if (child) {
            held.emplace_back(child);
        }
    }
    return held;
}

// Drops the node's actions, timed calls and listeners.
void forgetInDirector(Node* node) {
    // The destructor comes through here too, so a node can be destroyed when live() gives null.
    if (Director* d = Director::live()) {
        d->actionManager().removeAll(node);
        d->scheduler().unscheduleAll(node);
        d->eventDispatcher().removeListenersFor(node);
    }
}

} // namespace

Ref<Node> Node::create() {
    return makeRef<Node>();
}

Node::Node() = default;

Node::~Node() {
    forgetInDirector(this);
    // The list is moved out first, so releasing a child never walks a half-emptied children_.
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) {
        if (child) {
            // A child may outlive this node through another reference and must not keep a dangling
            // parent.
            child->parent_ = nullptr;
            child->release();
        }
    }
    moved();
    reordered();
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result, which is freed below; on failure it returns null and the
    // mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces, but not those inside template arguments.
    const std::size_t open = name.find('<');
    // The search runs backwards from the first '<', or from the end without one:
    // "engine::List<engine::Node>" becomes "List<engine::Node>".
    const std::size_t colons = name.rfind("::", open);
    if (colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

// --- transform ------------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    Affine rs = Affine::scaling(scaleX_, scaleY_);
    if (rotation_ != 0) {
        rs = Affine::rotationDegrees(rotation_) * rs;
    }
    // The translation is chosen so that the anchor lands on origin. With size 100 x 50, anchor
    // (0.5, 0.5), scale 2 and position (10, 10), anchorPx is (50, 25) and moved is (100, 50), so
    // the translation is (-90, -40) and the anchor maps back to (10, 10).
    const Vec2 anchorPx = anchorPointInPoints();
    const Vec2 origin = ignoreAnchor_ ? position_ + anchorPx : position_;
    const Vec2 moved = rs.apply(anchorPx);
    Affine m = rs;
    m.tx = origin.x - moved.x;
    m.ty = origin.y - moved.y;
    return m;
}

// Recurses up to the root, each ancestor filling its own cache. worldEpoch_ starts at 0 and the
// shared counter at 1, so a new node computes on first use.
Affine Node::nodeToWorldTransform() const {
    // Touch handlers ask for many boxes between two changes; ancestors then share their work.
    if (worldEpoch_ != transformEpoch_) {
        world_ =
            parent_ ? parent_->nodeToWorldTransform() * nodeToParentTransform() : nodeToParentTransform();
        worldEpoch_ = transformEpoch_;
    }
    return world_;
}

Affine Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({{0, 0}, size_});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({{0, 0}, size_});
}

// --- order ------------------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // Setting the same z keeps the node's place among its equals.
    if (z == localZ_) {
        return;
    }
    localZ_ = z;
    if (parent_) {
        // A reordered child goes behind its new equals, as if added now.
        arrival_ = nextArrival();
        parent_->childrenDirty_ = true;
        reordered();
    }
}

// Const because children() is; the list and its bookkeeping are mutable. Sorting can move
// children, so a slot_ read before this call may be out of date.
void Node::tidyChildren() const {
    if (gaps_ == 0 && !childrenDirty_) {
        return;
    }
    // Gaps go before the sort, whose comparison dereferences both pointers.
    if (gaps_ > 0) {
        std::erase(children_, nullptr);
        gaps_ = 0;
    }
    if (childrenDirty_) {
        // Children with (z, arrival) of (0, 5), (0, 7) and (-1, 9) end up as (-1, 9), (0, 5), (0,
        // 7).
        std::sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
            return l->localZ_ != r->localZ_ ? l->localZ_ < r->localZ_ : l->arrival_ < r->arrival_;
        });
        childrenDirty_ = false;
    }
    // removeChild clears the entry at slot_ without searching, so each slot must equal the child's
    // index.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->slot_ = i;
    }
}

// The reference is to the live list, which adding or removing children changes; loops that run
// callbacks walk heldChildren instead.
const std::vector<Node*>& Node::children() const {
    tidyChildren();
    return children_;
}

// --- tree ---------------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) {
        addChild(child, child->localZ_, child->tag_);
    }
}

void Node::addChild(Node* child, int localZ) {
    if (child) {
        addChild(child, localZ, child->tag_);
    }
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child || child == this) {
        return;
    }
    if (child->parent_) {
        log("addChild: %s already has a parent; not added again", child->className().c_str());
        return;
    }
    // A cycle would make the walks along parent_, such as nodeToWorldTransform, endless.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("addChild: %s would contain itself; not added", child->className().c_str());
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    moved();
    reordered();
    child->slot_ = children_.size();
    children_.push_back(child);
    // A lone entry cannot be out of order, so it needs no sort.
    if (children_.size() > 1) {
        childrenDirty_ = true;
    }
    // Entering comes last, so onEnter finds the parent, order and list already in place.
    if (running_) {
        child->onEnter();
    }
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) {
        return;
    }
    if (child->running_) {
        child->onExit();
    }
    child->cleanup();
    // onExit may have taken it out already.
    if (child->parent_ != this) {
        return;
    }
    // Nulling instead of erasing leaves the siblings' slots valid.
    children_[child->slot_] = nullptr;
    ++gaps_;
    // Close the gaps once they are half the list, so memory and later walks stay in proportion.
    if (gaps_ * 2 > children_.size()) {
        tidyChildren();
    }
    child->parent_ = nullptr;
    moved();
    reordered();
    // This may destroy the child, so nothing touches it afterwards.
    child->release();
}

void Node::removeAllChildren() {
    const std::vector<Ref<Node>> held = heldChildren(children_);
    for (const Ref<Node>& child : held) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
        // Tested again because onExit may have detached the child.
        if (child->parent_ == this) {
            child->cleanup();
        }
    }
    // One pass detaches them all (children added by the callbacks stay), so clearing a big
    // parent costs no more per child than clearing a small one.
    std::vector<const Node*> leaving;
    leaving.reserve(held.size());
    for (const Ref<Node>& child : held) {
        leaving.push_back(child.get());
    }
    // Sorted by address for the binary search below, which spares a scan of the whole leaving list
    // per child.
    std::sort(leaving.begin(), leaving.end());
    std::erase_if(children_, [&](Node* child) {
        if (!child) {
            return true;
        }
        if (!std::binary_search(leaving.begin(), leaving.end(), child)) {
            return false;
        }
        child->parent_ = nullptr;
        child->release(); // held keeps it alive until we are done
        return true;
    });
    // The pass above dropped old gaps along with the children, so only the slots need renumbering.
    gaps_ = 0;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->slot_ = i;
    }
    moved();
    reordered();
}

void Node::removeFromParent() {
    if (parent_) {
        parent_->removeChild(this);
    }
}

// Searches direct children only; when tags repeat, the lowest z wins, then the earliest arrival.
Node* Node::childByTag(int tag) const {
    for (Node* c : children()) {
        if (c->tag_ == tag) {
            return c;
        }
    }
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (Node* c : children()) {
        if (c->name_ == name) {
            return c;
        }
    }
    return nullptr;
}

// --- running --------------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the loop, so a child added by a callback enters through addChild at once; the
    // running_ test then keeps it from entering twice.
    running_ = true;
    reordered();
    for (const Ref<Node>& child : heldChildren(children())) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    for (const Ref<Node>& child : heldChildren(children())) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
    // Cleared after the loop, so children leave while their parent still counts as running.
    running_ = false;
    reordered();
}

void Node::cleanup() {
    forgetInDirector(this);
    // Reads children_ without tidying, since heldChildren skips gaps. The nodes stay attached and
    // running_ is untouched.
    for (const Ref<Node>& child : heldChildren(children_)) {
        if (child->parent_ == this) {
            child->cleanup();
        }
    }
}

// --- actions ----------------------------------------------------------------------------------------------

Action* Node::runAction(Ref<Action> action) {
    return Director::instance().actionManager().add(std::move(action), this);
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAll(this);
}

void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeByTag(this, tag);
}

std::size_t Node::numberOfRunningActions() const {
    return Director::instance().actionManager().count(this);
}

// --- scheduling -------------------------------------------------------------------------------------------

void Node::scheduleOnce(std::function<void()> fn, float delay, const std::string& key) {
    // The node and key together identify the timed call; unschedule and isScheduled pass the same
    // pair.
    Director::instance().scheduler().scheduleOnce(this, std::move(fn), delay, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Director::instance().scheduler().schedule(this, std::move(fn), interval, key);
}

void Node::scheduleUpdate() {
    Director::instance().scheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
    Director::instance().scheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

} // namespace engine
