#pragma once
// Draws draw lists through SDL2's renderer: into a window (accelerated) or into an off-screen
// software surface that needs no display (captures, headless screenshots).
#include <memory>
#include <string>

#include "engine/director/director.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_plan.h"
#include "engine/texture/png_file.h"
#include "engine/texture/texture.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public FrameRenderer {
public:
    // Accelerated renderer for a window; null when SDL cannot give one.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
    // Software renderer into a surface of the given pixel size.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height);
    ~SdlRenderer() override;

    // Clears, draws the list stretched from design size to the output, presents.
    void drawFrame(const DrawList& frame, Size designSize) override;
    // Draws without clearing or presenting (overlays drawn by a host after the scene).
    void drawList(const DrawList& list, Size designSize);
    // Reads back the current pixels (off-screen: the surface; window: the back buffer).
    Image readPixels() const;
    SDL_Renderer* sdl() const { return renderer_; }
    // Skipping what later opaque quads hide (on unless switched off, for comparisons).
    void setCulling(bool on) { culling_ = on; }
    // What the last drawn list cost: pieces drawn, culled, trimmed, pixels filled.
    const FrameStats& lastFrameStats() const { return stats_; }
    Size outputSize() const;

    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    struct Uploads; // SDL textures this renderer made, and a reused vertex buffer

private:
    SdlRenderer();
    void* textureFor(const Texture* texture);
    // Software rasteriser: draws the converted vertices in pieces it renders right.
    void drawInPieces(SDL_Texture* texture, int ow, int oh);
    // Draws the plan's visible pieces, runs of one picture, blend and clip in one call each.
    void drawPlan(const FramePlan& plan, int ow, int oh);
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool software_ = false;   // SDL's own rasteriser: large pictures go in pieces
    bool warnedHuge_ = false; // logged once that a far too large picture was cut
    bool culling_ = true;
    FrameStats stats_;
    std::unique_ptr<Uploads> uploads_;
};

} // namespace engine
