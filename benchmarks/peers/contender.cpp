/*
 * Times one contender over the whole list of frames and prints tab-separated lines for the parent
 * process to parse. runContender builds the list and hands it to runSdl or runSfml, which open a
 * target and fill a Drawer with closures over it. timeFrames then works through those closures
 * alone, so the same warm-up, timing and screenshot steps serve each library. The closures hold
 * references to locals of the function that made them, so timeFrames must finish before that
 * function returns.
 */
#include "benchmarks/peers/contender.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include "benchmarks/peers/bare_sdl.h"
#include "benchmarks/peers/frames.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/texture/png_file.h"

#if GLIMMOTO_WITH_SFML
#include <SFML/OpenGL.hpp>

#include "benchmarks/peers/sfml_peer.h"
#endif

namespace peers {

using namespace engine;

namespace {

// Every thread of the process: llvmpipe fills pixels on a pool of its own.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000 ns give 2000.5.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The steady clock has an arbitrary starting point but never jumps back, so only differences
// between two calls mean anything.
double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What a contender does with a frame: draw it (cleared; the engine's drawFrame also presents),
// show it (present and, on a GL window, wait until the GPU work is done), read it back.
struct Drawer {
    // draw, show and read have no default, and calling an empty std::function throws, so a
    // contender sets all three before timeFrames; notes may stay as it is.
    std::function<void(const Frame&)> draw;
    std::function<void()> show;
    std::function<Image()> read;
    std::function<std::string()> notes = [] { return std::string(); };
};

void timeFrames(const ContenderRun& run, const std::vector<Frame>& frames, Drawer& d) {
    for (const Frame& f : frames) {
        std::printf("begin\t%s\n", f.name.c_str());
        // Stdout is a pipe under the driver and would be buffered in full: without the flush, a
        // crash while drawing would lose the name of the frame it happened on.
        std::fflush(stdout);
        for (int i = 0; i < 2; ++i) { // uploads, shader compiles, caches
            d.draw(f);
            d.show();
        }
        const double cpu0 = cpuMs(), wall0 = wallMs();
        for (int i = 0; i < run.repeats; ++i) {
            d.draw(f);
            d.show();
        }
        // Totals over the repeats become per-frame means: 25 ms over 10 repeats prints as 2.5.
        // This needs repeats to be at least 1, which the command line enforces.
        const double cpu = (cpuMs() - cpu0) / run.repeats, wall = (wallMs() - wall0) / run.repeats;
        const FrameShape shape = shapeOf(f);
        std::printf("frame\t%s\t%.4f\t%.4f\t%s\n", f.name.c_str(), cpu, wall, d.notes().c_str());
        std::printf("shape\t%s\t%zu triangles in %zu commands, %zu clips, covering %.2f screens\n",
                    f.name.c_str(), shape.triangles, shape.commands, shape.clips, shape.screens);
        std::fflush(stdout);
        if (!run.shots.empty()) {
            // The picture gets its own draw outside the timed loop, because the back buffer need
            // not survive a present; read therefore comes before show.
            d.draw(f);
            const std::string path = run.shots + "/" + run.target + "-" + run.name + "-" + f.name + ".png";
            if (!savePng(d.read(), path)) {
                std::fprintf(stderr, "bench_peers: cannot write %s\n", path.c_str());
            }
            d.show();
        }
    }
}

Image readSdl(SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    // Four bytes a pixel with no row padding, matching the pitch of w * 4 below; 1024 x 768 takes
    // 3145728 bytes.
    Image image{w, h, PixelBuffer(std::size_t(w) * std::size_t(h) * 4)};
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        return {};
    }
    return image;
}

// The SDL side: a window with a GL renderer, or a software renderer on a surface.
struct SdlTarget {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    std::unique_ptr<SdlRenderer> engine; // when the contender is the engine
    SDL_Renderer* bare = nullptr;        // when it is bare SDL
    void (*glFinish)() = nullptr;

    // Renderers go before the surface or window they draw into. After a failed open() this also
    // frees whatever had been created by then.
    ~SdlTarget() {
        engine.reset();
        if (bare) {
            SDL_DestroyRenderer(bare);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
    }
    // True once one of the two renderers exists. The engine's offscreen renderer leaves window and
    // surface null, and glFinish is set only on the window path.
    bool open(bool onWindow, bool forEngine) {
        if (onWindow) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
                !(window = SDL_CreateWindow("peers", 0, 0, kWidth, kHeight, 0))) {
                return false;
            }
            if (forEngine) {
                engine = SdlRenderer::forWindow(window);
            } else {
                // What the engine asks for too: SDL's OpenGL renderer.
                SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
                bare = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            }
            // Looked up after the renderer is created, since SDL resolves GL functions through a
            // current context; show() skips the call when this is null.
            glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        } else if (forEngine) {
            engine = SdlRenderer::offscreen(kWidth, kHeight);
        } else if ((surface =
                        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32))) {
            bare = SDL_CreateSoftwareRenderer(surface);
        }
        return engine || bare;
    }
    SDL_Renderer* sdl() const { return engine ? engine->sdl() : bare; }
    void show() const {
        SDL_RenderPresent(sdl());
        if (glFinish) {
            glFinish();
        }
    }
};

int runSdl(const ContenderRun& run, const std::vector<Frame>& frames) {
    const bool isEngine = run.name == "engine" || run.name == "engine-nocull";
    SdlTarget target;
    if (!target.open(run.target == "window", isEngine)) {
        // A target that cannot be opened is reported as a skip with status 0, so the driver lists
        // the reason instead of a failure.
        std::printf("skip\tno %s target (%s)\n", run.target.c_str(), SDL_GetError());
        return 0;
    }
    Drawer d;
    d.show = [&] { target.show(); };
    d.read = [&] { return readSdl(target.sdl()); };
    // Declared after target, so it is destroyed first, while the renderer it was given still
    // exists.
    std::unique_ptr<BareSdl> bare;
    if (isEngine) {
        SdlRenderer& engine = *target.engine;
        engine.setCulling(run.name == "engine");
        // Each frame whole: drawn again unchanged, a partial redraw would draw next to nothing.
        engine.setPartialRedraw(false);
        d.draw = [&](const Frame& f) { engine.drawFrame(f.list, {kWidth, kHeight}); };
        // Replaces the show set above: calling target.show() here would present twice for each
        // frame.
        d.show = [&] { // drawFrame has presented
            if (target.glFinish) {
                target.glFinish();
            }
        };
        d.notes = [&] {
            const FrameStats& s = engine.lastFrameStats();
            char text[128];
            std::snprintf(text, sizeof text, "drawn=%zu culled=%zu trimmed=%zu screens=%.2f calls=%zu",
                          s.drawn, s.culled, s.trimmed, s.screens, s.batches);
            return std::string(text);
        };
    } else {
        // Triangles are cut only on the software target, and --uncut turns that off; on a window
        // they go to SDL whole.
        bare = std::make_unique<BareSdl>(target.bare, run.target == "software" && !run.uncut);
        BareSdl& b = *bare;
        if (run.name == "sdl-copy") {
            d.draw = [&b](const Frame& f) { b.copy(f); };
        } else {
            d.draw = [&b](const Frame& f) { b.geometry(f); };
        }
        // The count covers just the last frame drawn, which is the current one when timeFrames
        // asks for notes.
        d.notes = [&b, &run] {
            return run.target == "software" ? "unsafe=" + std::to_string(b.lastUnsafe()) : std::string();
        };
    }
    timeFrames(run, frames, d);
    return 0;
}

#if GLIMMOTO_WITH_SFML
int runSfml(const ContenderRun& run, const std::vector<Frame>& frames) {
    if (run.target != "window") {
        std::printf("skip\tSFML has no software target\n");
        return 0;
    }
    sf::RenderWindow window(sf::VideoMode(kWidth, kHeight), "peers (SFML)");
    SfmlPeer peer(window);
    Drawer d;
    d.draw = [&](const Frame& f) { peer.draw(f); };
    // Waiting for the GPU after display keeps its work inside the measured time, as
    // SdlTarget::show does on a GL window.
    d.show = [&] {
        window.display();
        glFinish();
    };
    // The window's pixels go through a texture of the same size and then to memory. The copy
    // length comes from the destination, so both must be kWidth x kHeight with four bytes a pixel.
    d.read = [&] {
        sf::Texture copy;
        copy.create(kWidth, kHeight);
        copy.update(window);
        const sf::Image shot = copy.copyToImage();
        Image image{kWidth, kHeight, PixelBuffer(std::size_t(kWidth) * kHeight * 4)};
        std::copy(shot.getPixelsPtr(), shot.getPixelsPtr() + image.rgba.size(), image.rgba.begin());
        return image;
    };
    timeFrames(run, frames, d);
    return 0;
}
#endif

} // namespace

// The list ends with a null pointer, which callers loop up to. Its strings are the same ones
// runSdl and runContender compare run.name with, so a rename has to be made in both places.
const char* const* contenderNames() {
    static const char* const names[] = {
        "engine",
        "engine-nocull",
        "sdl-geometry",
        "sdl-copy",
#if GLIMMOTO_WITH_SFML
        "sfml",
#endif
        nullptr
    };
    return names;
}

int runContender(const ContenderRun& run) {
    std::vector<Frame> frames(1);
    frames[0].name = "empty"; // the floor: clearing and presenting alone
    frames.push_back(quadFrame());
    // The loop keeps the returned vector alive, and the non-const reference lets each frame be
    // moved out, draw list and pictures included, rather than copied.
    for (Frame& f : gameFrames(run.assets)) {
        frames.push_back(std::move(f));
    }
#if GLIMMOTO_WITH_SFML
    if (run.name == "sfml") {
        return runSfml(run, frames);
    }
#endif
    return runSdl(run, frames);
}

} // namespace peers
