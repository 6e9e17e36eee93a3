#pragma once
// The frames every contender draws: the same draw lists, as data, so each peer draws exactly
// what the engine's renderer gets.
#include <SDL.h>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/texture/texture.h"

namespace peers {

constexpr int kWidth = 1024, kHeight = 768; // design size and output size alike

struct Frame {
    std::string name;
    engine::DrawList list;
    std::vector<engine::Ref<engine::Texture>> keep; // the pictures the list points at
};

// 300 rotated, half-transparent 128-px pictures, the classic overhead test.
Frame quadFrame();
// The busiest frame (most pixels to fill) of each scene of the autoplay tour, each scene
// class once, named after it.
std::vector<Frame> gameFrames(const std::string& assets);

// What a frame holds, for the tables: triangles, draw commands, clips, and the pixels its
// triangles cover inside the output, in screens (what a peer drawing everything fills).
struct FrameShape {
    std::size_t triangles = 0, commands = 0, clips = 0;
    double screens = 0;
};
FrameShape shapeOf(const Frame& frame);

// Design points to output pixels, y downwards, as every renderer here needs them.
struct PixelMap {
    float sx = 1, sy = 1;
    int height = kHeight;
    PixelMap(int ow, int oh) : sx(float(ow) / kWidth), sy(float(oh) / kHeight), height(oh) {}
    SDL_FPoint operator()(engine::Vec2 p) const { return {p.x * sx, float(height) - p.y * sy}; }
};

// The clip stack of a draw list in output pixels (top-left origin), each push inside the one
// around it; empty() when nothing clips.
class ClipStack {
public:
    ClipStack(int ow, int oh) : map_(ow, oh), ow_(ow), oh_(oh) {}
    // Applies a PushClip or PopClip command; the innermost rectangle is top().
    void apply(const engine::DrawCommand& command);
    bool empty() const { return stack_.empty(); }
    const SDL_Rect& top() const { return stack_.back(); }

private:
    PixelMap map_;
    int ow_, oh_;
    std::vector<SDL_Rect> stack_;
};

} // namespace peers
