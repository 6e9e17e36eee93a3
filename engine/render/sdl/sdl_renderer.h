#pragma once
// Draws draw lists through SDL2's renderer: into a window (accelerated) or into an off-screen
// software surface that needs no display (captures, headless screenshots). The only header of the
// SDL render target that its users include; it names SDL's types without including SDL.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/sdl/frame_stats.h"
#include "engine/texture/png_file.h"
#include "engine/texture/texture.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Vertex;
struct SDL_Color;

namespace engine {

struct Damage;
struct FramePlan;
struct PlannedPiece;
struct PlannedTexture;

class SdlRenderer : public FrameRenderer {
public:
    // Accelerated renderer for a window; null when SDL cannot give one.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
    // Software renderer into a surface of the given pixel size.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height);
    ~SdlRenderer() override;

    // Clears, draws the list stretched from design size to the output, presents.
    void drawFrame(const DrawList& frame, Size designSize) override;
    // Makes the picture's SDL texture now (and lets its decoded pixels go).
    void upload(const Texture& texture) override;
    // One list of a frame in its own design size (the scene, a host's overlays in pixels).
    struct Layer {
        const DrawList* list;
        Size designSize;
    };
    // Clears, draws the layers in turn, presents. With partial redraw on, only the parts of the
    // output where this frame differs from the last one drawn this way are cleared and drawn.
    void drawLayers(std::initializer_list<Layer> layers);
    // Draws without clearing or presenting (overlays drawn by a host after the scene).
    void drawList(const DrawList& list, Size designSize);
    // Partial redraw: for outputs that keep their pixels from one frame to the next. On for
    // windows on Mesa's software rasterisers (one back buffer, copied to the window at present),
    // off elsewhere unless switched on.
    void setPartialRedraw(bool on) { partial_ = on; }
    bool partialRedraw() const { return partial_; }
    // The output's pixels are no longer the last frame's (a window exposed or resized): the next
    // frame is drawn whole.
    void invalidate() { lastKept_ = false; }
    // Reads back the current pixels (off-screen: the surface; window: the back buffer).
    Image readPixels() const;
    SDL_Renderer* sdl() const { return renderer_; }
    // Skipping what later opaque quads hide (on unless switched off, for comparisons).
    void setCulling(bool on) { culling_ = on; }
    // In a window: the pieces at the bottom of the frame that keep still while others above them
    // change are drawn once into a picture kept between frames, and copied from it (on unless
    // switched off, for comparisons).
    void setStillLayers(bool on);
    // Off screen: axis-aligned quads whose blit lands the same pixels as the rasteriser are drawn
    // as blits, several times faster (on unless switched off, for comparisons).
    void setSoftwareCopies(bool on) { copies_ = on && surface_; }
    // Blits and filled rectangles drawn so far in place of triangles.
    std::size_t copiesDrawn() const { return copiesDrawn_; }
    // What the last drawn list or frame cost: pieces drawn, culled, trimmed, pixels filled, and
    // for frames the part of the output drawn again.
    const FrameStats& lastFrameStats() const { return stats_; }
    Size outputSize() const;

    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    struct Uploads; // SDL textures this renderer made, and a reused vertex buffer

private:
    SdlRenderer();
    struct PlanPass; // one drawPlan call: the clip SDL has and the batch being gathered

    // Uploads (sdl_textures.cpp): the picture's SDL texture, made on first use.
    void* textureFor(const Texture* texture);
    PlannedTexture lookup(const Texture* texture);
    // Drawing (sdl_draw_plan.cpp): the plan's visible pieces, runs of one picture, blend and clip
    // in one call each; with a region, only what falls inside it, less the pieces skip marks.
    void drawPlan(const FramePlan& plan, int ow, int oh, const SDL_Rect* region = nullptr,
                  const std::vector<char>* skip = nullptr);
    void prepare(PlanPass& pass, const PlannedPiece& piece);
    // Linear filtering costs a software GL four texels a pixel: pictures the plan shows only texel
    // for pixel are sampled nearest, which draws the same there, and the others linear.
    void chooseSampling(const FramePlan& plan);
    // Still layers (sdl_still_layers.cpp): the plan to draw, plan itself or plan over the kept
    // picture of its still first pieces, drawn again first if need be. comparable: plan can be
    // set against the last frame's (same output, no picture gone since).
    FramePlan& planOverStillLayers(FramePlan& plan, bool comparable, int ow, int oh);
    // Brings the picture to show plan's first count pieces: whole when new, else mended where
    // they changed. False when no picture can be drawn.
    bool drawStillPicture(const FramePlan& plan, std::size_t count, int ow, int oh);
    void dropStillLayers();     // the picture, and what the frames before said
    void releaseStillPicture(); // the picture alone
    // Draws the culled plan whole or in the damaged rectangles alone, each cleared to black first
    // (at the given alpha) unless opaque pieces hide all of it.
    void drawDamaged(const FramePlan& plan, const Damage& damage, int ow, int oh, std::uint8_t clearAlpha);
    void flush(PlanPass& pass);
    // SDL's own rasteriser (sdl_software.cpp): the gathered vertices in pieces it renders right.
    void drawInPieces(SDL_Texture* texture, int ow, int oh);
    void drawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& pieces);
    // Off screen: works out the blits for a quad (into Uploads); false when it has none.
    bool planCopies(const PlannedPiece& piece, const SDL_Vertex* quad, const SDL_Rect& within, int ow,
                    int oh);
    void drawCopies(const PlannedPiece& piece);
    // The flat-colour picture holds `colour` over w x h texels from its corner.
    bool paintReady(int ow, int oh, SDL_Color colour, int w, int h);
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool software_ = false;   // SDL's own rasteriser: large pictures go in pieces
    bool warnedHuge_ = false; // logged once that a far too large picture was cut
    bool culling_ = true;
    bool stillLayers_ = true; // windows only: see setStillLayers
    // Windows drawn with OpenGL: glFinish, and glFramebufferTexture2D to detach a picture.
    void (*glFinish_)() = nullptr;
    void (*glDetach_)(unsigned, unsigned, unsigned, unsigned, int) = nullptr;
    bool copies_ = false; // off-screen pieces drawn as blits where exact
    std::size_t copiesDrawn_ = 0;
    bool partial_ = false;
    bool lastKept_ = false; // the output shows the last frame drawLayers drew
    int lastViewport_[4] = {0, 0, 0, 0};
    FrameStats stats_;
    std::unique_ptr<Uploads> uploads_;
};

} // namespace engine
