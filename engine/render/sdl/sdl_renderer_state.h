#pragma once
// Inside the SDL render target: what an SdlRenderer keeps between calls, shared by its sources
// (sdl_renderer.cpp makes renderers and draws frames, sdl_textures.cpp uploads pictures,
// sdl_draw_plan.cpp draws a frame's plan, sdl_software.cpp handles SDL's own rasteriser).
#include <SDL.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/occlusion.h"
#include "engine/render/sdl/damage.h"
#include "engine/render/sdl/frame_plan.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/render/sdl/soft_copy.h"
#include "engine/render/sdl/still_layers.h"

namespace engine {

// Attached to an engine Texture: its SDL copy in each renderer that drew it (a window and a
// capture target may both hold one). Entries go when their renderer or the texture dies.
struct Handle {
    struct Entry {
        SdlRenderer::Uploads* owner;
        SDL_Texture* texture;
    };
    std::vector<Entry> entries;
};

struct SdlRenderer::Uploads {
    std::unordered_set<Handle*> handles;
    FramePlan plan;
    FramePlan last; // the last frame drawLayers drew
    Damage damage;
    StillLayers still;
    SDL_Texture* stillPicture = nullptr; // the kept picture of the still layers, output-sized
    int stillW = 0, stillH = 0;
    int stillIdle = 0;   // frames it has not been drawn from
    FramePlan stillPlan; // what it shows: the still pieces, culled among themselves
    FramePlan stillNext; // what it is to show once brought up to date
    Damage stillDamage;
    FramePlan overStill;       // the frame drawn over it
    bool texturesGone = false; // one of ours died since: its SDL_Texture address may come back
    Occlusion occlusion;
    std::vector<char> skip; // partial redraw: pieces hidden inside the rectangle being drawn
    std::unordered_map<SDL_Texture*, bool> texelForPixel; // this frame's pictures: all shown so
    std::vector<SDL_Vertex> vertices;
    std::vector<SDL_Vertex> pieces; // large pictures cut for the software rasteriser
    std::vector<int> order;         // 0, 1, 2, ...: see drawTriangles
    SoftQuad copy;                  // the piece being drawn as copies, and its colour
    SDL_Color copyColour{};
    SDL_Texture* paint = nullptr; // flat colour for blended rectangles, painted as far as needed
    int paintW = 0, paintH = 0, paintedW = 0, paintedH = 0;
    SDL_Color paintColour{};
    bool paintCopy = false;       // the planned flat piece is a blit of `paint`
    std::vector<Uint8> converted; // a picture in the output's format while it is uploaded
};

} // namespace engine
