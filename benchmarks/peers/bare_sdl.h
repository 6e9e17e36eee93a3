#pragma once
// Bare SDL2, as a program of its own would draw the frames: each command's triangles straight to
// SDL_RenderGeometry (the geometry path), or each quad one SDL_RenderCopyEx (the copy path),
// pictures uploaded once, clips honoured.
#include <SDL.h>
#include <map>
#include <vector>

#include "benchmarks/peers/frames.h"

namespace peers {

class BareSdl {
public:
    // cutUnsafe: on SDL's software rasteriser, cut the triangles it cannot map in pieces it can
    // (see unsafeForSoftware); off, they go to SDL as they are.
    BareSdl(SDL_Renderer* renderer, bool cutUnsafe) : r_(renderer), cutUnsafe_(cutUnsafe) {}
    ~BareSdl();
    BareSdl(const BareSdl&) = delete;
    BareSdl& operator=(const BareSdl&) = delete;

    // One whole frame, cleared, not presented.
    void geometry(const Frame& f);
    void copy(const Frame& f);
    // Triangles the last frame would have handed SDL's software rasteriser past its limit.
    std::size_t lastUnsafe() const { return unsafe_; }

private:
    void begin();
    void clip(const engine::DrawCommand& c, ClipStack& clips);
    void triangles(const engine::DrawCommand& c, SDL_Texture* t, const engine::Vertex* v, std::size_t n);
    bool copyQuad(SDL_Texture* t, const engine::Vertex* q);
    SDL_Texture* texture(const engine::Texture* t);

    SDL_Renderer* r_;
    bool cutUnsafe_;
    std::map<const engine::Texture*, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> verts_, pieces_;
    int ow_ = 0, oh_ = 0;
    PixelMap map_{kWidth, kHeight};
    std::size_t unsafe_ = 0;
};

// SDL 2.26's software rasteriser multiplies the third corner's texel coordinate by the
// triangle's doubled area in half pixels, in a 32-bit int, and reads the picture through the
// result unchecked: past 2^31 it reads outside the picture and crashes. A full-screen triangle
// of 1024 x 768 pixels may map at most 682 texels. True when a triangle (positions in output
// pixels) of a texW x texH picture comes within half of that limit.
bool unsafeForSoftware(const SDL_Vertex* v, int texW, int texH);

} // namespace peers
