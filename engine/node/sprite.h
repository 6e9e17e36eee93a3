#pragma once
// A picture in the scene graph; its content size comes from the picture.
#include <string>

#include "engine/node/node.h"
#include "engine/render/draw_list.h"
#include "engine/texture/texture.h"

namespace engine {

class Sprite : public Node {
public:
    // A missing picture gives an empty sprite (0 × 0) and one log line; never null but on allocation failure.
    static Ref<Sprite> create(const std::string& file);
    static Ref<Sprite> create(Ref<Texture> texture);
    static Ref<Sprite> create(); // empty
    // Pictures are placed by their centre.
    Sprite() { setAnchorPoint({0.5f, 0.5f}); }
    bool init() override { return true; }
    const char* kind() const override { return "Sprite"; }

    // Changes the picture and with it the content size.
    void setTexture(const std::string& file);
    void setTexture(Ref<Texture> texture);
    Texture* texture() const { return texture_.get(); }
    // The picture's file name as asked for (also when it was missing).
    const std::string& pictureFile() const { return file_; }

    // Mirrors the picture only; transform and bounding box stay.
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendMode(BlendMode m) { blend_ = m; }
    BlendMode blendMode() const { return blend_; }

    void draw(DrawList& out, const Affine& world) const override;

private:
    Ref<Texture> texture_;
    std::string file_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace engine
