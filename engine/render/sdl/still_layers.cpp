/*
 * Picks how many of a frame's bottom pieces can come from a kept picture, and builds the plans for
 * drawing it. choose() must run once a frame, since each call adds one entry to the ring its waits
 * are measured in. planStill() and planOverStill() split a plan at such a count: the pieces below
 * it, or the picture with the rest on top.
 */
#include "engine/render/sdl/still_layers.h"

#include <algorithm>

namespace engine {

std::size_t StillLayers::ago(int frames) const {
    // The slot before next_ holds the newest count, so ago(0) is this frame. Adding kMaxWait keeps
    // the index from going negative for frames up to kMaxWait - 1.
    return steady_[std::size_t((next_ - 1 - frames + kMaxWait) % kMaxWait)];
}

std::size_t StillLayers::choose(std::size_t steady) {
    steady_[std::size_t(next_)] = steady;
    next_ = (next_ + 1) % kMaxWait;
    seen_ = std::min(seen_ + 1, kMaxWait);
    ++age_;
    if (count_ > 0 && steady < count_) {
        // One of them changed. Now and then, the picture is mended where it did; changing in most
        // frames of the wait, only the pieces below it stay.
        int changes = 0;
        for (int back = 0; back < std::min(wait_, seen_); ++back) {
            changes += ago(back) < count_ ? 1 : 0;
        }
        // With a wait of 6, the fourth changed frame in the last six gets here. Short lives then
        // stretch the wait to 12, 24 and 48.
        if (changes * 2 > wait_) {
            wait_ = age_ < kShortLife ? std::min(wait_ * 2, kMaxWait) : kMinWait;
            count_ = steady >= kMinPieces ? steady : 0;
            age_ = 0;
        }
    }
    // What has kept still over the wait: the fewest first pieces shared in those frames.
    std::size_t held = seen_ >= wait_ ? steady : 0;
    for (int back = 1; held > 0 && back < wait_; ++back) {
        held = std::min(held, ago(back));
    }
    // The count only grows here. After a cut above, held is at most steady, so it cannot grow back
    // in the same frame.
    if (held >= kMinPieces && held > count_) {
        count_ = held;
        age_ = 0;
    }
    return count_;
}

void StillLayers::reset() {
    *this = StillLayers();
}

double screensFilled(const FramePlan& plan, std::size_t count, int ow, int oh) {
    if (ow <= 0 || oh <= 0) {
        return 0;
    }
    const PixelRect output{0, 0, float(ow), float(oh)};
    double filled = 0;
    for (std::size_t i = 0; i < std::min(count, plan.pieces.size()); ++i) {
        const PlannedPiece& piece = plan.pieces[i];
        if (piece.blank) {
            continue;
        }
        PixelRect within =
            intersection(output, pixelBounds(plan.vertices.data() + piece.source, piece.sourceCount));
        if (piece.clip >= 0) {
            within = intersection(within, toPixelRect(plan.clips[std::size_t(piece.clip)]));
        }
        // Bounds can exceed a turned piece's area, and area can include parts cut off, so the
        // smaller counts. Overlapping pieces add up: the result may pass 1.
        filled += std::min(piece.area, double(within.area()));
    }
    return filled / (double(ow) * double(oh));
}

void planStill(const FramePlan& plan, std::size_t count, FramePlan& out) {
    count = std::min(count, plan.pieces.size());
    // Copied whole, because pieces refer to vertices by index. out must be a different plan.
    out.vertices = plan.vertices;
    out.clips = plan.clips;
    out.uvRects = plan.uvRects;
    out.trims.clear();
    out.covers.clear();
    out.pieces.assign(plan.pieces.begin(), plan.pieces.begin() + std::ptrdiff_t(count));
}

void planOverStill(const FramePlan& plan, std::size_t count, SDL_Texture* still, int ow, int oh,
                   FramePlan& out) {
    count = std::min(count, plan.pieces.size());
    planStill(plan, 0, out);
    const float w = float(ow), h = float(oh);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex c0{{0, 0}, white, {0, 0}}, c1{{w, 0}, white, {1, 0}}, c2{{w, h}, white, {1, 1}},
        c3{{0, h}, white, {0, 1}};
    PlannedPiece picture;
    picture.texture = still;
    picture.blend = BlendMode::None;
    // Read before the quad is appended; at the end, it leaves the indices of plan's pieces valid.
    picture.first = picture.source = std::uint32_t(out.vertices.size());
    picture.count = picture.sourceCount = 6;
    picture.opaque = picture.rect = picture.unit = true;
    picture.area = double(w) * double(h);
    out.vertices.insert(out.vertices.end(), {c0, c1, c2, c0, c2, c3});
    out.pieces.reserve(plan.pieces.size() - count + 1);
    out.pieces.push_back(picture);
    out.pieces.insert(out.pieces.end(), plan.pieces.begin() + std::ptrdiff_t(count), plan.pieces.end());
}

} // namespace engine
