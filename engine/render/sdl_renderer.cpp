#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/damage.h"
#include "engine/render/frame_plan.h"
#include "engine/render/sdl_blend.h"
#include "engine/render/soft_copy.h"

namespace engine {

namespace {
// Attached to an engine Texture: its SDL copy in each renderer that drew it (a window and a
// capture target may both hold one). Entries go when their renderer or the texture dies.
struct Handle {
    struct Entry {
        SdlRenderer::Uploads* owner;
        SDL_Texture* texture;
    };
    std::vector<Entry> entries;
};
} // namespace

struct SdlRenderer::Uploads {
    std::unordered_set<Handle*> handles;
    FramePlan plan;
    FramePlan last; // the last frame drawLayers drew
    Damage damage;
    bool texturesGone = false; // one of ours died since: its SDL_Texture address may come back
    Occlusion occlusion;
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

namespace {

void releaseHandle(void* p) {
    auto* h = static_cast<Handle*>(p);
    for (const Handle::Entry& e : h->entries) {
        e.owner->handles.erase(h);
        e.owner->texturesGone = true;
        SDL_DestroyTexture(e.texture);
    }
    delete h;
}

// A picture with a size and at least that many pixels, safe to hand to SDL.
bool holdsAllPixels(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() >= std::size_t(image.width) * std::size_t(image.height) * 4;
}

struct PieceCutter {
    float texW, texH; // texture size in texels
    float outW, outH; // output size in pixels
    std::vector<SDL_Vertex>& out;
    bool dropped = false;

    // Adds the triangle, cut into four at its edge midpoints until each piece is safe. The cut is
    // exact: position, colour and uv are all linear across a triangle.
    void add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int splits) {
        const SDL_FPoint& p = a.position;
        const SDL_FPoint& q = b.position;
        const SDL_FPoint& r = c.position;
        if (std::max({p.x, q.x, r.x}) < 0 || std::max({p.y, q.y, r.y}) < 0 ||
            std::min({p.x, q.x, r.x}) > outW || std::min({p.y, q.y, r.y}) > outH) {
            return; // off the output: nothing to draw
        }
        const double area2 =
            std::abs(double(q.x - p.x) * double(r.y - p.y) - double(q.y - p.y) * double(r.x - p.x));
        double texel = 0;
        for (const SDL_Vertex* v : {&a, &b, &c}) {
            texel = std::max(
                {texel, std::abs(double(v->tex_coord.x) * texW), std::abs(double(v->tex_coord.y) * texH)});
        }
        if (area2 * (texel + 1) < kSoftwareTexelAreaLimit) {
            out.insert(out.end(), {a, b, c});
            return;
        }
        // Past these no piece is safe (or it takes millions of them): drawing would read outside
        // the picture, so it is left out.
        if (splits == kSoftwareMaxSplits || !std::isfinite(area2) || !(texel <= kSoftwareMaxTexel)) {
            dropped = true;
            return;
        }
        const SDL_Vertex ab = softMidpoint(a, b), bc = softMidpoint(b, c), ca = softMidpoint(c, a);
        add(a, ab, ca, splits + 1);
        add(ab, b, bc, splits + 1);
        add(ca, bc, c, splits + 1);
        add(ab, bc, ca, splits + 1);
    }
};

// The triangles of `verts` in safe pieces; false when some were too large even to cut.
bool cutForSoftware(SDL_Texture* texture, const std::vector<SDL_Vertex>& verts, int ow, int oh,
                    std::vector<SDL_Vertex>& pieces) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    pieces.clear();
    PieceCutter cutter{float(tw), float(th), float(ow), float(oh), pieces};
    for (std::size_t i = 0; i + 2 < verts.size(); i += 3) {
        cutter.add(verts[i], verts[i + 1], verts[i + 2], 0);
    }
    return !cutter.dropped;
}

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only: the GL driver is unloaded before the leak check runs, which leaves the
// driver's own allocations without a module name for the suppressions file. Kept loaded to the
// end, it can be named there.
void keepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // Everything the renderer pulled in: the GL dispatch, the driver, its compiler.
            if (info->dlpi_name && info->dlpi_name[0] == '/') {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void keepGraphicsDriversLoaded() {}
#endif

// Whether the window's back buffer still holds the last frame after a present. GL leaves that
// undefined; Mesa's software rasterisers on X keep one back buffer and copy it to the window, so
// it does there, and there drawing costs the most.
bool keepsBackBuffer(const SDL_RendererInfo& info) {
    const char* video = SDL_GetCurrentVideoDriver();
    if (!info.name || std::string_view(info.name) != "opengl" || !video || std::string_view(video) != "x11" ||
        !SDL_GL_GetCurrentContext()) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) {
        return false;
    }
    const std::string_view gl(reinterpret_cast<const char*>(name));
    return gl.find("llvmpipe") != std::string_view::npos || gl.find("softpipe") != std::string_view::npos;
}

PixelRect pieceBounds(const std::vector<SDL_Vertex>& from, const PlannedPiece& piece) {
    const SDL_Vertex* v = from.data() + piece.first;
    PixelRect r{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
    for (std::uint32_t i = 1; i < piece.count; ++i) {
        r.x0 = std::min(r.x0, v[i].position.x);
        r.y0 = std::min(r.y0, v[i].position.y);
        r.x1 = std::max(r.x1, v[i].position.x);
        r.y1 = std::max(r.y1, v[i].position.y);
    }
    return r;
}

// A piece blended in at no opacity leaves every pixel as it was: SDL's software blends multiply
// by the vertices' alpha first.
bool invisible(const PlannedPiece& piece, const SDL_Vertex* v) {
    if (piece.blend == BlendMode::None) {
        return false;
    }
    for (std::uint32_t i = 0; i < piece.count; ++i) {
        if (v[i].color.a != 0) {
            return false;
        }
    }
    return true;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

SDL_Rect overlap(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

} // namespace

SdlRenderer::SdlRenderer() : uploads_(std::make_unique<Uploads>()) {}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
    if (!window) {
        return nullptr;
    }
    // OpenGL first: the software path is far too slow for a window (see the performance notes).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!r) {
        log("renderer: no accelerated renderer (%s)", SDL_GetError());
        return nullptr;
    }
    keepGraphicsDriversLoaded();
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->renderer_ = r;
    SDL_RendererInfo info;
    out->software_ = SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    out->partial_ = keepsBackBuffer(info);
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // ARGB: SDL has quick blits onto it for every blend the rasteriser's way (onto RGBA it blends
    // scaled blits pixel by pixel through its generic path, at half the speed).
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log("renderer: no software renderer (%s)", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->renderer_ = r;
    out->surface_ = surface;
    out->software_ = true;
    out->copies_ = true;
    return out;
}

SdlRenderer::~SdlRenderer() {
    // Textures that outlive us keep their handle, minus our entry.
    for (Handle* h : uploads_->handles) {
        auto& e = h->entries;
        for (auto it = e.begin(); it != e.end();) {
            if (it->owner == uploads_.get()) {
                SDL_DestroyTexture(it->texture);
                it = e.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (uploads_->paint) {
        SDL_DestroyTexture(uploads_->paint);
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

Size SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void* SdlRenderer::textureFor(const Texture* texture) {
    auto* h = static_cast<Handle*>(texture->rendererHandle());
    if (h) {
        for (const Handle::Entry& e : h->entries) {
            if (e.owner == uploads_.get()) {
                return e.texture;
            }
        }
    }
    const Image& image = texture->image();
    if (!holdsAllPixels(image)) {
        return nullptr;
    }
    if (!h) {
        h = new (std::nothrow) Handle();
        if (!h) {
            return nullptr;
        }
        texture->setRendererHandle(h, releaseHandle);
    }
    // Off screen, pictures are kept in the output's format: SDL blits those quickest.
    const Uint32 format = surface_ ? surface_->format->format : Uint32(SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) {
        return nullptr;
    }
    const void* pixels = image.rgba.data();
    if (format != SDL_PIXELFORMAT_RGBA32) {
        std::vector<Uint8>& converted = uploads_->converted;
        converted.resize(image.rgba.size());
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                          image.width * 4, format, converted.data(), image.width * 4);
        pixels = converted.data();
    }
    SDL_UpdateTexture(t, nullptr, pixels, image.width * 4);
    if (format != SDL_PIXELFORMAT_RGBA32) {
        std::vector<Uint8>().swap(uploads_->converted);
    }
    ++stats_.uploads;
    // SDL's software rasteriser takes the nearest texel; so do its blits, drawn its way.
    SDL_SetTextureScaleMode(t, surface_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    h->entries.push_back({uploads_.get(), t});
    uploads_->handles.insert(h);
    return t;
}

PlannedTexture SdlRenderer::lookup(const Texture* texture) {
    auto* sdl = static_cast<SDL_Texture*>(textureFor(texture));
    return PlannedTexture{sdl, sdl && texture->isOpaque()};
}

void SdlRenderer::drawFrame(const DrawList& frame, Size designSize) {
    drawLayers({{&frame, designSize}});
}

void SdlRenderer::drawLayers(std::initializer_list<Layer> layers) {
    // The viewport is the whole output unless a host letterboxes the picture inside it.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int ow = viewport.w, oh = viewport.h;
    stats_ = {};
    FramePlan& plan = uploads_->plan;
    const auto look = [this](const Texture* t) { return lookup(t); };
    planFrame(DrawList(), {1, 1}, ow, oh, look, plan);
    for (const Layer& layer : layers) {
        if (layer.list && layer.designSize.width > 0 && layer.designSize.height > 0) {
            addToPlan(*layer.list, layer.designSize, ow, oh, look, plan);
        }
    }
    if (culling_) {
        cullHidden(plan, ow, oh, !software_, uploads_->occlusion, stats_);
    }
    Damage& damage = uploads_->damage;
    const SDL_Rect lastViewport{lastViewport_[0], lastViewport_[1], lastViewport_[2], lastViewport_[3]};
    // New pictures may sit where dead ones did: their SDL textures can share an address.
    if (partial_ && lastKept_ && !uploads_->texturesGone && stats_.uploads == 0 &&
        sameRect(viewport, lastViewport)) {
        findDamage(uploads_->last, plan, ow, oh, damage);
    } else {
        damage.whole = true;
        damage.rects.clear();
    }
    // Off screen starts transparent so captures keep their alpha; a window starts black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, surface_ ? 0 : 255);
    if (damage.whole) {
        SDL_RenderClear(renderer_);
        drawPlan(plan, ow, oh);
        stats_.redrawn = 1;
    } else {
        for (const SDL_Rect& rect : damage.rects) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, surface_ ? 0 : 255);
            SDL_RenderFillRect(renderer_, &rect);
            drawPlan(plan, ow, oh, &rect);
        }
        stats_.redrawn = ow > 0 && oh > 0 ? damage.area() / (double(ow) * double(oh)) : 0;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderPresent(renderer_);
    std::swap(uploads_->plan, uploads_->last);
    uploads_->texturesGone = false;
    lastKept_ = true;
    lastViewport_[0] = viewport.x, lastViewport_[1] = viewport.y;
    lastViewport_[2] = viewport.w, lastViewport_[3] = viewport.h;
}

void SdlRenderer::drawList(const DrawList& list, Size designSize) {
    // Drawn over whatever is there: the next frame cannot count on knowing the output.
    lastKept_ = false;
    if (designSize.width <= 0 || designSize.height <= 0) {
        return;
    }
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int ow = viewport.w, oh = viewport.h;
    FramePlan& plan = uploads_->plan;
    stats_ = {};
    planFrame(
        list, designSize, ow, oh, [this](const Texture* t) { return lookup(t); }, plan);
    if (culling_) {
        cullHidden(plan, ow, oh, !software_, uploads_->occlusion, stats_);
    }
    drawPlan(plan, ow, oh);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::drawPlan(const FramePlan& plan, int ow, int oh, const SDL_Rect* region) {
    std::vector<SDL_Vertex>& verts = uploads_->vertices;
    verts.clear();
    int clip = -2;
    // A piece's clip within the region; false when nothing of it is left.
    auto clipOf = [&](int index, SDL_Rect& out) {
        if (index < 0) {
            out = region ? *region : SDL_Rect{0, 0, ow, oh};
        } else {
            out = region ? overlap(plan.clips[std::size_t(index)], *region) : plan.clips[std::size_t(index)];
        }
        return out.w > 0 && out.h > 0;
    };
    auto applyClip = [&](int index) {
        clip = index;
        SDL_Rect r{};
        if (index < 0 && !region) {
            SDL_RenderSetClipRect(renderer_, nullptr);
        } else if (clipOf(index, r)) {
            SDL_RenderSetClipRect(renderer_, &r);
        }
    };
    // A piece's clip and blend, as SDL will draw it.
    auto prepare = [&](const PlannedPiece& piece) {
        if (piece.clip != clip) {
            applyClip(piece.clip);
        }
        // Opaque pieces replace what lies below: no blending needed.
        const BlendMode mode =
            piece.opaque && piece.blend != BlendMode::Additive ? BlendMode::None : piece.blend;
        const SDL_BlendMode blend = sdlBlendMode(mode);
        if (piece.texture) {
            if (SDL_SetTextureBlendMode(piece.texture, blend) != 0) {
                SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
            }
        } else if (SDL_SetRenderDrawBlendMode(renderer_, blend) != 0) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
    };
    const PlannedPiece* batch = nullptr;
    auto flush = [&] {
        if (!batch || verts.empty()) {
            verts.clear();
            return;
        }
        prepare(*batch);
        ++stats_.batches;
        if (batch->texture && software_) {
            drawInPieces(batch->texture, ow, oh);
        } else {
            SDL_RenderGeometry(renderer_, batch->texture, verts.data(), int(verts.size()), nullptr, 0);
        }
        verts.clear();
    };
    for (const PlannedPiece& piece : plan.pieces) {
        if (piece.hidden) {
            continue;
        }
        double area = piece.area;
        SDL_Rect within{};
        if (!clipOf(piece.clip, within)) {
            continue;
        }
        const std::vector<SDL_Vertex>& from = piece.trimmed ? plan.trims : plan.vertices;
        if (copies_ && invisible(piece, from.data() + piece.first)) {
            continue;
        }
        if (region) {
            const PixelRect box = pieceBounds(from, piece);
            const PixelRect inside =
                intersection(box, {float(region->x), float(region->y), float(region->x + region->w),
                                   float(region->y + region->h)});
            if (inside.empty()) {
                continue;
            }
            area = box.area() > 0 ? piece.area * inside.area() / box.area() : 0;
        }
        stats_.drawn += 1;
        stats_.filledPixels += area;
        if (copies_ && piece.rect && piece.count == 6 &&
            planCopies(piece, from.data() + piece.first, within, ow, oh)) {
            // Drawn in order: what the batch holds so far goes first.
            flush();
            batch = nullptr;
            prepare(piece);
            drawCopies(piece);
            continue;
        }
        if (batch && (batch->texture != piece.texture || batch->blend != piece.blend ||
                      batch->opaque != piece.opaque || batch->clip != piece.clip)) {
            flush();
        }
        batch = &piece;
        verts.insert(verts.end(), from.begin() + piece.first, from.begin() + piece.first + piece.count);
    }
    flush();
    stats_.screens = ow > 0 && oh > 0 ? stats_.filledPixels / (double(ow) * double(oh)) : 0;
}

void SdlRenderer::drawInPieces(SDL_Texture* texture, int ow, int oh) {
    if (!cutForSoftware(texture, uploads_->vertices, ow, oh, uploads_->pieces) && !warnedHuge_) {
        warnedHuge_ = true;
        log("renderer: part of a picture drawn far larger than the screen was left out");
    }
    drawTriangles(texture, uploads_->pieces);
}

void SdlRenderer::drawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& pieces) {
    // Without indices SDL's software path merges two triangles that share an edge into one
    // rectangle copy, which loses a quarter turn of the picture. With indices it compares
    // those instead, and ours never repeat.
    std::vector<int>& order = uploads_->order;
    for (int i = int(order.size()); i < int(pieces.size()); ++i) {
        order.push_back(i);
    }
    SDL_RenderGeometry(renderer_, texture, pieces.data(), int(pieces.size()), order.data(),
                       int(pieces.size()));
}

bool SdlRenderer::planCopies(const PlannedPiece& piece, const SDL_Vertex* quad, const SDL_Rect& within,
                             int ow, int oh) {
    // What SDL's software blits do the rasteriser's way (tests/engine/render/soft_copy_test.cpp).
    const bool opaque = piece.opaque && piece.blend != BlendMode::Additive;
    const BlendMode mode = opaque ? BlendMode::None : piece.blend;
    SoftQuad& planned = uploads_->copy;
    uploads_->copyColour = quad[0].color;
    if (!piece.texture) {
        // Flat colour: a filled rectangle blends the same way without blending or when adding.
        // Blended, the rasteriser paints a surface of its own and blits it one pixel a pixel:
        // so does a blit of a picture painted that colour.
        planned.copies.clear();
        planned.triangles.clear();
        SDL_Rect rect{};
        if (!softFillRect(quad, rect)) {
            return false;
        }
        uploads_->paintCopy = mode != BlendMode::None && mode != BlendMode::Additive;
        if (uploads_->paintCopy) {
            rect = overlap(rect, {0, 0, ow, oh});
            if (rect.w <= 0 || rect.h <= 0 || !paintReady(ow, oh, quad[0].color, rect.w, rect.h)) {
                return false;
            }
        }
        planned.copies.push_back({{0, 0, rect.w, rect.h}, rect});
        return true;
    }
    SoftCopyRules rules;
    SDL_QueryTexture(piece.texture, nullptr, nullptr, &rules.texW, &rules.texH);
    rules.outW = ow;
    rules.outH = oh;
    rules.within = within;
    // SDL's software renderer blends a blit of one texel a pixel, and a mirrored one (made
    // through a surface of its own), with a quicker blend when nothing is tinted or faded: up to
    // 2/255 off the rasteriser's. Those go as blits only when they are drawn without blending,
    // added, or tinted or faded.
    const SDL_Color c = quad[0].color;
    const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    const bool sameBlend = mode == BlendMode::None || mode == BlendMode::Additive || !plain;
    rules.flips = sameBlend;
    rules.unscaled = sameBlend;
    return planSoftCopies(quad, rules, planned) && !planned.copies.empty();
}

bool SdlRenderer::paintReady(int ow, int oh, SDL_Color colour, int w, int h) {
    Uploads& u = *uploads_;
    if (!u.paint || u.paintW != ow || u.paintH != oh) {
        if (u.paint) {
            SDL_DestroyTexture(u.paint);
        }
        // The output's own format: the rasteriser paints its surface in that.
        u.paint = SDL_CreateTexture(renderer_, surface_->format->format, SDL_TEXTUREACCESS_STREAMING, ow, oh);
        u.paintW = ow, u.paintH = oh;
        u.paintedW = u.paintedH = 0;
        if (!u.paint) {
            return false;
        }
        SDL_SetTextureBlendMode(u.paint, SDL_BLENDMODE_BLEND);
    }
    const SDL_Color& p = u.paintColour;
    if (p.r != colour.r || p.g != colour.g || p.b != colour.b || p.a != colour.a) {
        u.paintColour = colour;
        u.paintedW = u.paintedH = 0;
    }
    if (w <= u.paintedW && h <= u.paintedH) {
        return true;
    }
    // Painted from the top-left corner, as far as any piece of this colour has needed.
    const SDL_Rect area{0, 0, std::max(w, u.paintedW), std::max(h, u.paintedH)};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(u.paint, &area, &pixels, &pitch) != 0) {
        return false;
    }
    const Uint32 texel = SDL_MapRGBA(surface_->format, colour.r, colour.g, colour.b, colour.a);
    for (int y = 0; y < area.h; ++y) {
        Uint8* row = static_cast<Uint8*>(pixels) + std::ptrdiff_t(y) * pitch;
        for (int x = 0; x < area.w; ++x) {
            std::memcpy(row + std::ptrdiff_t(x) * 4, &texel, 4);
        }
    }
    SDL_UnlockTexture(u.paint);
    u.paintedW = area.w, u.paintedH = area.h;
    return true;
}

void SdlRenderer::drawCopies(const PlannedPiece& piece) {
    const SoftQuad& planned = uploads_->copy;
    const SDL_Color c = uploads_->copyColour;
    copiesDrawn_ += planned.copies.size();
    stats_.batches += planned.copies.size() + (planned.triangles.empty() ? 0 : 1);
    if (!piece.texture && uploads_->paintCopy) {
        SDL_RenderCopy(renderer_, uploads_->paint, &planned.copies.front().src, &planned.copies.front().dst);
        return;
    }
    if (!piece.texture) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &planned.copies.front().dst);
        return;
    }
    SDL_SetTextureColorMod(piece.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(piece.texture, c.a);
    for (const SoftCopy& copy : planned.copies) {
        const int flip = (copy.flipX ? SDL_FLIP_HORIZONTAL : 0) | (copy.flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip) {
            SDL_RenderCopyEx(renderer_, piece.texture, &copy.src, &copy.dst, 0, nullptr,
                             SDL_RendererFlip(flip));
        } else {
            SDL_RenderCopy(renderer_, piece.texture, &copy.src, &copy.dst);
        }
    }
    // Triangles take their colour from the vertices.
    SDL_SetTextureColorMod(piece.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(piece.texture, 255);
    if (!planned.triangles.empty()) {
        drawTriangles(piece.texture, planned.triangles);
    }
}

Image SdlRenderer::readPixels() const {
    Image image;
    // What SDL reads back is the viewport: the whole output unless a host letterboxes.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int w = viewport.w, h = viewport.h;
    if (w <= 0 || h <= 0) {
        return image;
    }
    image.width = w;
    image.height = h;
    image.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        log("renderer: cannot read pixels (%s)", SDL_GetError());
        return {};
    }
    return image;
}

} // namespace engine
