#pragma once
// Layers fill the window: content size = window (design) size, anchor (0.5, 0.5), lower-left at
// the position ("ignore anchor for position") while scaling and rotating about the screen centre.
#include "engine/node/node.h"
#include "engine/render/draw_list.h"

namespace engine {

class Layer : public Node {
public:
    static Ref<Layer> create();
    bool init() override;
    const char* kind() const override { return "Layer"; }
};

// A layer filled with one colour; its opacity is the colour's alpha.
class LayerColor : public Layer {
public:
    // width or height 0: the window size.
    static Ref<LayerColor> create(Color4 color, float width = 0, float height = 0);
    bool init() override;
    bool init(Color4 color, float width, float height);
    const char* kind() const override { return "LayerColor"; }
    void draw(DrawList& out, const Affine& world) const override;
};

} // namespace engine
