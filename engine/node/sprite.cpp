/*
 * Shows a texture as one quad the size of the node. Both setTexture forms update the texture, its
 * file name and the content size together, and draw reads the result.
 */
#include "engine/node/sprite.h"

#include "engine/director/director.h"

namespace engine {

Ref<Sprite> Sprite::create(const std::string& file) {
    Ref<Sprite> sprite = makeRef<Sprite>();
    if (sprite) {
        sprite->setTexture(file);
    }
    return sprite;
}

Ref<Sprite> Sprite::create(Ref<Texture> texture) {
    Ref<Sprite> sprite = makeRef<Sprite>();
    if (sprite) {
        sprite->setTexture(std::move(texture));
    }
    return sprite;
}

Ref<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    // The cache logs a missing picture once; the sprite just goes empty.
    texture_ = file.empty() ? nullptr : Director::instance().textureCache().get(file);
    // Without a texture the size falls to zero, so no box of the previous picture remains.
    setContentSize(texture_ ? texture_->size() : Size{});
}

void Sprite::setTexture(Ref<Texture> texture) {
    texture_ = std::move(texture);
    // Reads the member, because the parameter has just been moved from.
    file_ = texture_ ? texture_->file() : std::string();
    setContentSize(texture_ ? texture_->size() : Size{});
}

void Sprite::draw(DrawList& out, const Affine& world) const {
    const Size s = contentSize();
    if (!texture_ || s.width <= 0 || s.height <= 0) {
        return;
    }
    // Pictures are stored top row first: the bottom-left corner samples v = 1.
    const float u0 = flipX_ ? 1.0f : 0.0f, u1 = 1.0f - u0;
    // Flipping swaps texture coordinates, not corners: with flipX_ set, u0 is 1 and the left
    // corners sample the picture's right edge.
    const float vBottom = flipY_ ? 0.0f : 1.0f, vTop = 1.0f - vBottom;
    const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    const Color3 c = color();
    out.addQuad(texture_.get(), world, {{0, 0}, s}, uvs, Color4{c.r, c.g, c.b, opacity()}, blend_);
}

} // namespace engine
