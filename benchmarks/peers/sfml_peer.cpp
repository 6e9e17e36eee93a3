/*
 * Replays a frame's draw list through SFML, one draw call for each command that has triangles.
 * Positions go through the shared pixel map, and clip commands go to the clip stack, whose top
 * becomes the GL scissor. The raw GL calls act on the current context, so the target's must be
 * current when drawing starts. Textures are uploaded on first use and reused in later frames.
 */
#include "benchmarks/peers/sfml_peer.h"

#include <SFML/OpenGL.hpp>

namespace peers {

using namespace engine;

namespace {

sf::BlendMode sfBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive:
        return sf::BlendAdd;
    case BlendMode::None:
        return sf::BlendNone;
    case BlendMode::Premultiplied:
        // The colour is taken as already multiplied by alpha, so the source is added unscaled.
        return sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha);
    default:
        return sf::BlendAlpha;
    }
}

} // namespace

void SfmlPeer::draw(const Frame& f) {
    // The scissor also limits clearing, so one left on would keep old pixels outside it.
    glDisable(GL_SCISSOR_TEST);
    target_.clear(sf::Color::Black);
    const sf::Vector2u size = target_.getSize();
    const PixelMap map(int(size.x), int(size.y));
    ClipStack clips(int(size.x), int(size.y));
    for (const DrawCommand& c : f.list.commands()) {
        if (c.kind != DrawCommand::Kind::Triangles) {
            clips.apply(c);
            if (clips.empty()) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                const SDL_Rect& r = clips.top(); // GL counts rows from the bottom
                glEnable(GL_SCISSOR_TEST);
                // With 768 rows, a clip at row 100 and 50 high starts at 768 - 100 - 50 = 618.
                glScissor(r.x, int(size.y) - r.y - r.h, r.w, r.h);
            }
            continue;
        }
        if (c.vertices.empty()) {
            continue;
        }
        const sf::Texture* t = texture(c.texture);
        verts_.resize(c.vertices.size());
        // SFML wants texture coordinates in pixels by default: u 0.5 on a 128-px picture becomes
        // 64.
        const sf::Vector2f texSize = t ? sf::Vector2f(t->getSize()) : sf::Vector2f(1, 1);
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            const Vertex& v = c.vertices[i];
            const SDL_FPoint p = map(v.position);
            verts_[i] = sf::Vertex({p.x, p.y}, sf::Color(v.color.r, v.color.g, v.color.b, v.color.a),
                                   {v.uv.x * texSize.x, v.uv.y * texSize.y});
        }
        sf::RenderStates states(sfBlend(c.blend));
        states.texture = t;
        target_.draw(verts_, states);
    }
    glDisable(GL_SCISSOR_TEST);
}

// The cache goes by address, so an engine texture must stay alive as long as this peer uses it.
const sf::Texture* SfmlPeer::texture(const Texture* t) {
    if (!t) {
        return nullptr;
    }
    auto it = textures_.find(t);
    if (it != textures_.end()) {
        return it->second.get();
    }
    const Image& img = t->image();
    auto tex = std::make_unique<sf::Texture>();
    if (img.width <= 0 || img.height <= 0 ||
        img.rgba.size() < std::size_t(img.width) * std::size_t(img.height) * 4 ||
        !tex->create(unsigned(img.width), unsigned(img.height))) {
        // The failure is remembered as null, so the picture is not tried again and its triangles
        // are drawn untextured. The size test matters because update() takes no length and reads
        // width x height x 4 bytes.
        return (textures_[t] = nullptr).get();
    }
    tex->update(img.rgba.data());
    tex->setSmooth(true);
    return (textures_[t] = std::move(tex)).get();
}

} // namespace peers
