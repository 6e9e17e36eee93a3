#include "engine/ui/progress_timer.h"

#include <algorithm>

namespace engine {

Ref<ProgressTimer> ProgressTimer::create(Ref<Sprite> sprite) {
    Ref<ProgressTimer> timer = makeRef<ProgressTimer>();
    if (!timer) {
        return nullptr;
    }
    timer->setAnchorPoint({0.5f, 0.5f});
    if (sprite) {
        timer->setContentSize(sprite->contentSize());
    }
    timer->sprite_ = std::move(sprite);
    return timer;
}

void ProgressTimer::setPercentage(float p) {
    percent_ = std::clamp(p, 0.0f, 100.0f);
}

Rect ProgressTimer::visibleRect() const {
    // In fractions of the content: the shown part grows from the midpoint along the rate's axes
    // (an axis with rate 0 is always shown whole) and is slid back inside [0, 1] where it spills.
    const float alpha = percent_ / 100.0f;
    const Vec2 half{(1.0f - rate_.x + alpha * rate_.x) * 0.5f, (1.0f - rate_.y + alpha * rate_.y) * 0.5f};
    Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
    auto slide = [](float& low, float& high) {
        if (low < 0) {
            high -= low;
            low = 0;
        }
        if (high > 1) {
            low -= high - 1;
            high = 1;
        }
        low = std::max(low, 0.0f);
    };
    slide(lo.x, hi.x);
    slide(lo.y, hi.y);
    const Size s = contentSize();
    return {lo.x * s.width, lo.y * s.height, (hi.x - lo.x) * s.width, (hi.y - lo.y) * s.height};
}

void ProgressTimer::draw(DrawList& out, const Affine& world) const {
    const Texture* texture = sprite_ ? sprite_->texture() : nullptr;
    const Size s = contentSize();
    if (!texture || s.width <= 0 || s.height <= 0 || percent_ <= 0) {
        return;
    }
    const Rect r = visibleRect();
    if (r.size.width <= 0 || r.size.height <= 0) {
        return;
    }
    float u0 = r.minX() / s.width, u1 = r.maxX() / s.width;
    if (sprite_->isFlippedX()) {
        u0 = 1 - u0;
        u1 = 1 - u1;
    }
    // Pictures are stored top row first: content y 0 samples v = 1.
    float vBottom = 1 - r.minY() / s.height, vTop = 1 - r.maxY() / s.height;
    if (sprite_->isFlippedY()) {
        vBottom = 1 - vBottom;
        vTop = 1 - vTop;
    }
    const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    // The timer's own colour and opacity (what fades act on) tint the sprite's.
    const Color3 a = color(), b = sprite_->color();
    const Color4 c{std::uint8_t(a.r * b.r / 255), std::uint8_t(a.g * b.g / 255),
                   std::uint8_t(a.b * b.b / 255), std::uint8_t(opacity() * sprite_->opacity() / 255)};
    out.addQuad(texture, world, r, uvs, c, sprite_->blendMode());
}

} // namespace engine
