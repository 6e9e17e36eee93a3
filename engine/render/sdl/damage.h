#pragma once
// Where one frame's plan differs from the last one's, in whole output pixels. An output that
// still shows the last frame needs only these rectangles drawn again: every other pixel is
// covered by the same quads, in the same order, as before.
#include <SDL.h>
#include <vector>

#include "engine/render/sdl/frame_plan.h"

namespace engine {

struct Damage {
    bool whole = false;          // draw everything
    std::vector<SDL_Rect> rects; // otherwise these, disjoint or not, inside the output
    double area() const;
};

// Past this many rectangles, the two whose union wastes least are merged.
constexpr std::size_t kMaxDamageRects = 8;

// Damage between last and now on an ow x oh output. When it covers more than half the output,
// the whole frame is cheaper to draw and `whole` is set.
void findDamage(const FramePlan& last, const FramePlan& now, int ow, int oh, Damage& out);

// How many pieces at the start of now are the same as last's.
std::size_t firstChanged(const FramePlan& last, const FramePlan& now);

} // namespace engine
