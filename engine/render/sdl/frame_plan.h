#pragma once
// A draw list turned into output pixels, one piece per quad, ready for culling and drawing in
// batches. Built by SdlRenderer each frame, kept between frames for its storage.
#include <SDL.h>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/render/draw_list.h"
#include "engine/render/occlusion.h"
#include "engine/render/sdl/frame_stats.h"

namespace engine {

// A run of rectangles in one of FramePlan's lists.
struct RectSpan {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct PlannedPiece {
    SDL_Texture* texture = nullptr; // null: flat colour
    BlendMode blend = BlendMode::Alpha;
    int clip = -1;           // index into FramePlan::clips, -1 for none
    std::uint32_t first = 0; // into vertices, or into trims once trimmed
    std::uint32_t count = 0;
    std::uint32_t source = 0; // into vertices, where the whole quad stays (`count` of them untrimmed)
    std::uint32_t sourceCount = 0;
    bool opaque = false; // every pixel it draws is opaque: it hides what is below
    RectSpan opaqueUv;   // otherwise, in uvRects: picture coordinates (u, v) it surely draws opaque
    RectSpan shownUv;    // in uvRects, none overlapping: outside them it draws nothing (none: all)
    bool rect = false;   // an axis-aligned quad with an even picture mapping
    bool faded = false;  // blended in at no opacity, so it changes no pixel
    bool blank = false;  // faded, or wholly off the output or outside its clip: it changes no pixel
    // Shows its picture texel for pixel, texel centres on pixel centres (unscaled, or flipped or
    // turned by quarter turns): the nearest texel is what linear filtering gives there.
    bool unit = false;
    // A rectangle of black blended in at this opacity (0: it is not one): it only darkens what
    // lies below, which can be drawn darker instead.
    std::uint8_t veil = 0;
    bool darkened = false; // drawn darker in a veil's place (once at most)
    bool hidden = false;
    bool trimmed = false; // its vertices are in trims: cut to what shows, or darkened by a veil
    double area = 0;      // pixels it fills
    PixelRect drawn;      // once culled: the output pixels it may change, within its clip
    RectSpan covers;      // once culled, in covers: pixels it surely paints opaque, hiding what lies below
};

struct FramePlan {
    std::vector<SDL_Vertex> vertices;
    std::vector<SDL_Vertex> trims; // the still-showing parts of trimmed quads
    std::vector<SDL_Rect> clips;
    std::vector<PlannedPiece> pieces;
    std::vector<PixelRect> uvRects; // pictures' opaque and shown parts, shared by a command's quads
    std::vector<PixelRect> covers;
};

// The SDL texture for a picture and whether the picture is opaque throughout.
struct PlannedTexture {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
};
using TextureLookup = std::function<PlannedTexture(const Texture*)>;

// The same pixels as a PixelRect.
PixelRect toPixelRect(const SDL_Rect& r);
// The part of both rectangles (empty, w or h 0, when they do not meet).
SDL_Rect rectOverlap(const SDL_Rect& a, const SDL_Rect& b);
// The bounding box of count vertices.
PixelRect pixelBounds(const SDL_Vertex* v, std::uint32_t count);

// Converts list (in design points) to pixels of an ow x oh output.
void planFrame(const DrawList& list, Size designSize, int ow, int oh, const TextureLookup& lookup,
               FramePlan& out);
// The same, drawn after what out holds already (a host's overlays over the scene).
void addToPlan(const DrawList& list, Size designSize, int ow, int oh, const TextureLookup& lookup,
               FramePlan& out);

// Walks the plan from its last piece to its first: pieces hidden by later opaque quads or lying
// off the output are marked hidden; with trim, partly hidden quads are cut to what still shows,
// and an opaque quad right below a veil is drawn darker in its place, the veil cut around it.
// (SDL's software rasteriser maps a cut triangle's texels with different rounding, up to a texel
// off, so it only gets whole quads skipped, which is exact.)
void cullHidden(FramePlan& plan, int ow, int oh, bool trim, Occlusion& occlusion, FrameStats& stats);

// Partial redraw, after cullHidden: marks in skip (one a piece) the pieces that change nothing
// inside region, lying outside it or hidden there by later opaque ones. Drawn clipped to the
// region, the rest paint exactly what the whole plan would there. (Cutting their quads to what
// shows inside it as well was tried: it saves few pixels and costs more than it saves.)
void cullInside(const FramePlan& plan, const PixelRect& region, Occlusion& occlusion,
                std::vector<char>& skip);

} // namespace engine
