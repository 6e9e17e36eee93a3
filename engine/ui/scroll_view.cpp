/*
 * Drags a container under a clip rectangle, following one finger at a time. onEnter() registers
 * the touch listener and onExit() removes it. In between, touchBegan() claims a finger in
 * touchId_, touchMoved() adds its travel to the container's position, and touchEnded() lets go and
 * pulls the container back between the two offset limits. When drawing, draw() and
 * drawAfterChildren() push and pop one clip around the children, so neither may skip its half.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/director/director.h"

namespace engine {

Ref<ScrollView> ScrollView::create(Size viewSize, Node* container) {
    Ref<ScrollView> view = makeRef<ScrollView>();
    if (!view) {
        return nullptr;
    }
    // Layer::init sized us to the window; a scroll view's own box is its view instead.
    view->containerSize_ = {};
    view->setAnchorPoint({0, 0});
    view->setViewSize(viewSize);
    // container_ is a plain pointer, so this reference holds the node until setContainer() has
    // added it as a child.
    Ref<Node> inner = container ? Ref<Node>(container) : Ref<Node>(Layer::create());
    if (!inner) {
        return nullptr;
    }
    view->setContainer(inner.get());
    return view;
}

void ScrollView::setViewSize(Size s) {
    view_ = s;
    // Calls the base version on purpose: the override in this class resizes the container, not the
    // view.
    Node::setContentSize(s);
}

void ScrollView::setContainer(Node* container) {
    if (container == container_) {
        return;
    }
    if (container_) {
        removeChild(container_);
    }
    container_ = container;
    if (!container_) {
        return;
    }
    // Offsets are the container's lower-left corner in the view.
    container_->setIgnoreAnchorForPosition(false);
    container_->setAnchorPoint({0, 0});
    containerSize_ = container_->contentSize();
    if (container_->parent() != this) {
        if (container_->parent()) {
            container_->removeFromParent();
        }
        addChild(container_);
    }
}

// Without a container the size is only stored, and setContainer() later overwrites it with the new
// container's own size.
void ScrollView::setContentSize(Size s) {
    containerSize_ = s;
    if (container_) {
        container_->setContentSize(s);
    }
}

void ScrollView::setContentOffset(Vec2 offset) {
    if (container_) {
        container_->setPosition(offset);
    }
}

Vec2 ScrollView::contentOffset() const {
    return container_ ? container_->position() : Vec2{};
}

Vec2 ScrollView::maxContainerOffset() const {
    return {0, 0};
}

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) {
        return {view_.width - containerSize_.width, view_.height - containerSize_.height};
    }
    const Size c = container_->contentSize();
    // A view 300 wide over content 500 wide gives -200, or -700 when the container is scaled by 2.
    // Content smaller than the view gives a positive value, above the maximum of 0.
    return {view_.width - c.width * container_->scaleX(), view_.height - c.height * container_->scaleY()};
}

namespace {

// A hidden ancestor leaves this node's own flag unchanged, so the whole chain up to the root is
// checked.
bool shownWithAncestors(const Node* node) {
    for (; node; node = node->parent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

} // namespace

void ScrollView::onEnter() {
    Layer::onEnter();
    // The listener is made once and registered again on each later entry. Its callbacks capture
    // this, which is why onExit() has to take it out of the dispatcher.
    if (!listener_) {
        listener_ = TouchListener::create();
        if (!listener_) {
            return;
        }
        listener_->setSwallowTouches(true);
        listener_->onBegan = [this](const Touch& t) { return touchBegan(t); };
        listener_->onMoved = [this](const Touch& t) { touchMoved(t); };
        listener_->onEnded = [this](const Touch& t) { touchEnded(t); };
        listener_->onCancelled = [this](const Touch& t) { touchEnded(t); };
    }
    Director::instance().eventDispatcher().addListener(listener_, this);
}

void ScrollView::onExit() {
    if (listener_) {
        Director::instance().eventDispatcher().removeListener(listener_.get());
    }
    // Leaving in mid-drag means the release may never arrive here, and touchBegan() refuses every
    // finger while touchId_ is not -1.
    touchId_ = -1;
    Layer::onExit();
}

bool ScrollView::touchBegan(const Touch& touch) {
    if (!scrolling_ || !container_ || touchId_ != -1 || !shownWithAncestors(this)) {
        return false;
    }
    const Rect visible = nodeToWorldTransform().applyToRect({0, 0, view_.width, view_.height});
    if (!visible.contains(touch.location)) {
        return false;
    }
    touchId_ = touch.id;
    lastTouch_ = convertToNodeSpace(touch.location);
    return true;
}

void ScrollView::touchMoved(const Touch& touch) {
    if (touch.id != touchId_) {
        return;
    }
    if (!scrolling_) { // switched off mid-drag: the drag ends where it is
        touchId_ = -1;
        return;
    }
    // Travel is measured in the view's own space, the one the container's position is in, so
    // dragging keeps pace with the finger when the view is scaled.
    const Vec2 now = convertToNodeSpace(touch.location);
    Vec2 delta = now - lastTouch_;
    lastTouch_ = now;
    if (direction_ == Direction::Vertical) {
        delta.x = 0;
    }
    if (direction_ == Direction::Horizontal) {
        delta.y = 0;
    }
    // No limits apply during the drag; the container may be pulled past its bounds until the
    // finger lifts.
    container_->setPosition(container_->position() + delta);
}

void ScrollView::touchEnded(const Touch& touch) {
    if (touch.id != touchId_) {
        return;
    }
    touchId_ = -1;
    if (scrolling_) {
        relocateContainer();
    }
}

void ScrollView::relocateContainer() {
    // Brought back at once, only along the axes the view scrolls.
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 p = container_->position();
    if (direction_ != Direction::Vertical) {
        p.x = std::min(std::max(p.x, lo.x), hi.x);
    }
    if (direction_ != Direction::Horizontal) {
        // The min and max are nested the other way round from x, which matters when the content is
        // smaller than the view. With a view of 300 and content of 200, lo is 100 and hi is 0: x
        // ends at 0, the left edge, and y at 100, the top.
        p.y = std::max(std::min(p.y, hi.y), lo.y);
    }
    container_->setPosition(p);
}

void ScrollView::draw(DrawList& out, const Affine& world) const {
    out.pushClip(world.applyToRect({0, 0, view_.width, view_.height}));
}

void ScrollView::drawAfterChildren(DrawList& out, const Affine& /*world*/) const {
    out.popClip();
}

} // namespace engine
