/*
 * Turns rectangles, pictures and text into entries of a draw list. A rectangle or a picture
 * becomes a single quad, while text goes through a label that is kept and reused between draws
 * under its words, size and colour. Pictures and text need the engine's director, for its texture
 * cache and for collecting the label.
 */
#include "hosts/desktop/overlay_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/director/director.h"
#include "engine/ui/label.h"

namespace desktop {
namespace {
// Enough for every text a dialog or an ad shows at a few sizes; beyond that start again.
constexpr std::size_t kMaxCachedLabels = 64;
} // namespace

OverlayPainter::OverlayPainter() = default;
OverlayPainter::~OverlayPainter() = default;

void OverlayPainter::rect(engine::DrawList& out, const engine::Rect& r, engine::Color4 colour) const {
    if (r.size.width <= 0 || r.size.height <= 0)
        return;
    const engine::Vec2 corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    const engine::Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    out.addQuad(nullptr, corners, uvs, colour);
}

void OverlayPainter::picture(engine::DrawList& out, const std::string& file, const engine::Rect& r,
                             engine::Color4 tint) const {
    if (r.size.width <= 0 || r.size.height <= 0)
        return;
    // The director's cache keeps it (and logs once if the pack lacks it).
    const engine::Ref<engine::Texture> texture = engine::Director::instance().textureCache().get(file);
    if (!texture)
        return;
    const engine::Vec2 corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    // Corners go anticlockwise from the lower left; v runs down while y runs up, so the bottom
    // corners take v = 1.
    const engine::Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    out.addQuad(texture.get(), corners, uvs, tint);
}

engine::Label* OverlayPainter::label(const std::string& s, int size, engine::Color4 colour) {
    // One number for the key: {255, 196, 40, 255} packs to 0xFFC428FF.
    const std::uint32_t packed = std::uint32_t(colour.r) << 24 | std::uint32_t(colour.g) << 16 |
                                 std::uint32_t(colour.b) << 8 | colour.a;
    auto key = std::make_tuple(s, size, packed);
    if (auto it = labels_.find(key); it != labels_.end())
        return it->second.get();
    // Emptying the cache can drop labels handed out before, so a caller must use the returned
    // pointer at once and not keep it.
    if (labels_.size() >= kMaxCachedLabels)
        labels_.clear();
    auto made = engine::Label::create(s, kFont, static_cast<float>(size));
    if (!made)
        return nullptr;
    made->setTextColor(colour);
    return (labels_[key] = made).get();
}

void OverlayPainter::text(engine::DrawList& out, const std::string& s, float pixelSize, engine::Vec2 centre,
                          engine::Color4 colour, float maxWidth) {
    if (s.empty() || !(pixelSize >= 1))
        return;
    // Rendered at whole sizes so a window being resized does not fill the cache.
    engine::Label* l = label(s, std::clamp(static_cast<int>(std::lround(pixelSize)), 6, 200), colour);
    if (!l)
        return;
    const engine::Size size = l->contentSize();
    // A label 800 wide with a maxWidth of 600 is drawn at 0.75; a maxWidth of 0 sets no limit.
    float scale = 1;
    if (maxWidth > 0 && size.width > maxWidth)
        scale = maxWidth / size.width;
    l->setAnchorPoint({0.5f, 0.5f});
    l->setPosition(centre);
    // Set on every draw, even to 1, since the same cached label may have been shrunk for a
    // narrower box last time.
    l->setScale(scale);
    engine::Director::instance().collectDrawList(l, out);
}

void OverlayPainter::clear() {
    labels_.clear();
}

} // namespace desktop
