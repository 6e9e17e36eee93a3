/*
 * Sizes a layer to the director's window during init, then lets the coloured kind replace that
 * size and emit itself as a single untextured quad.
 */
#include "engine/node/layer.h"

#include "engine/director/director.h"

namespace engine {

Ref<Layer> Layer::create() {
    return makeRef<Layer>();
}

bool Layer::init() {
    setContentSize(Director::instance().winSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorForPosition(true);
    return true;
}

Ref<LayerColor> LayerColor::create(Color4 color, float width, float height) {
    return makeRef<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    // Opacity 0 makes draw return early, so a layer set up this way shows nothing until it gets an
    // opacity.
    return init(Color4{0, 0, 0, 0}, 0, 0);
}

bool LayerColor::init(Color4 color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    // Each side falls back to the window's on its own: 300 by 0 gives a layer 300 wide and as high
    // as the window.
    const Size win = Director::instance().winSize();
    setContentSize({width > 0 ? width : win.width, height > 0 ? height : win.height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(DrawList& out, const Affine& world) const {
    const Size s = contentSize();
    if (s.width <= 0 || s.height <= 0 || opacity() == 0) {
        return;
    }
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Color3 c = color();
    out.addQuad(nullptr, world, {{0, 0}, s}, uvs, Color4{c.r, c.g, c.b, opacity()});
}

} // namespace engine
