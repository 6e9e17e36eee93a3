#pragma once
// SDL's software renderer fills a quad as triangles several times slower than it blits a
// rectangle of a picture (SDL_RenderCopy, a scaled blit with nearest texels). For an axis-aligned
// quad whose picture is not turned, a blit can land the very texels the rasteriser would: this
// works those blits out, and keeps as triangles the parts where none does.
//
// What the rasteriser does with a quad: it truncates the corners to whole pixels and the picture
// coordinates to whole texels, takes one off the largest texel coordinate on each axis, and gives
// each pixel the texel found at its centre, rounded down. A nearest blit of w texels onto d pixels
// steps w * 65536 / d (rounded down) a pixel, starting half a step in: the same texels unless the
// rounding carries it across a texel edge, which is checked pixel by pixel; where it does, the
// axis is blitted in runs. Blits are cut to the clip, so SDL never clips one. The rasteriser's
// safe pieces (see sdl_renderer.cpp) are followed quad by quad, so a large picture cut there is
// cut the same way here.
#include <SDL.h>
#include <vector>

namespace engine {

struct SoftCopy {
    SDL_Rect src; // texels
    SDL_Rect dst; // output pixels
    bool flipX = false;
    bool flipY = false;
};

struct SoftQuad {
    std::vector<SoftCopy> copies;
    std::vector<SDL_Vertex> triangles; // parts with no exact blit, already in safe pieces
};

struct SoftCopyRules {
    int texW = 0, texH = 0; // picture size in texels
    int outW = 0, outH = 0; // output size in pixels
    SDL_Rect within{};      // the clip: blits are cut to it (SDL recomputes clipped scaled ones)
    bool flips = false;     // mirrored pictures may be blitted
    bool unscaled = false;  // blits one texel a pixel on both axes may be used
};

// Six vertices in quad order (c0 c1 c2, c0 c2 c3), an axis-aligned rectangle of one colour with an
// even picture mapping. False when the quad's picture is turned, or it is too large for the
// rasteriser to draw at all: then it goes as triangles as before. Otherwise out holds its blits
// and the triangles left (either may be empty).
bool planSoftCopies(const SDL_Vertex* quad, const SoftCopyRules& rules, SoftQuad& out);

// A quad of flat colour as the rectangle of pixels the rasteriser fills; false when it fills none.
bool softFillRect(const SDL_Vertex* quad, SDL_Rect& out);

// SDL's software rasteriser multiplies each texel coordinate by the triangle's doubled area (in
// half pixels) in 32-bit ints. Past 2^31 the lookup wraps, so a large picture shows stray strips
// of itself, or reads outside its texture and crashes. Pieces keep that product under 2^30:
// doubled area in pixels times the largest texel coordinate under 2^28.
constexpr double kSoftwareTexelAreaLimit = double(1 << 28);
// Pieces off the output are dropped, so deep cuts stay cheap; only a picture millions of screens
// wide runs out of them.
constexpr int kSoftwareMaxSplits = 24;
// Far past any texture SDL makes; uvs are 0..1, so larger texel coordinates are bad input.
constexpr double kSoftwareMaxTexel = 65536;

// The vertex halfway between two, as the safe pieces are cut.
SDL_Vertex softMidpoint(const SDL_Vertex& a, const SDL_Vertex& b);

} // namespace engine
