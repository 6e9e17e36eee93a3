// Drawing only what changed since the last frame gives, frame after frame, the picture that
// drawing every frame whole gives, within 1/255 per channel, on sequences built to tempt it: a
// picture that moves, fades, is taken out, swaps places, is clipped differently, is replaced by a
// new picture, slides in from off the output, or turns; overlays over a still scene; a still
// frame draws nothing again.
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/pixel_compare.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "support/program_runner.h"

namespace engine {
namespace {

constexpr int kW = 256, kH = 192; // output pixels
const Size kDesign{320, 240};     // the scene's design size, stretched onto the output
const Vec2 kUpright[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// A picture whose every pixel differs from its neighbours, so a wrong mapping shows.
Ref<Texture> pattern(int w, int h, std::uint8_t alpha, int seed) {
    Image img{w, h, PixelBuffer(std::size_t(w) * std::size_t(h) * 4, 0)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(x * 255 / std::max(1, w - 1) + seed * 40);
            p[1] = std::uint8_t(y * 255 / std::max(1, h - 1));
            p[2] = std::uint8_t((x * 7) ^ (y * 13) ^ (seed * 91));
            p[3] = alpha;
        }
    }
    return Ref<Texture>(new Texture("pattern", std::move(img)));
}

using fixtures::largestDifference;

void quad(DrawList& list, const Ref<Texture>& t, Rect box, std::uint8_t alpha = 255, float turn = 0) {
    const Affine at = Affine::translation({box.midX(), box.midY()}) * Affine::rotationDegrees(turn);
    list.addQuad(t.get(), at, {-box.size.width / 2, -box.size.height / 2, box.size.width, box.size.height},
                 kUpright, {255, 255, 255, alpha});
}

// What a sequence draws: pictures it keeps, and the scene and overlay lists of frame f.
struct Frames {
    Ref<Texture> bg = pattern(320, 240, 255, 0), card = pattern(60, 50, 255, 1),
                 glass = pattern(80, 60, 140, 2), other = pattern(60, 50, 255, 3);
    std::vector<Ref<Texture>> fresh; // made for one frame, gone after the next
};

struct Sequence {
    const char* name;
    std::function<void(Frames&, int f, DrawList& scene, DrawList& overlay)> frame;
    bool partial; // frames after the first need only part of the output drawn again
};

const Sequence kSequences[] = {
    {"a picture moving over an opaque background",
     [](Frames& p, int f, DrawList& s, DrawList&) {
         quad(s, p.bg, {0, 0, 320, 240});
         quad(s, p.glass, {10.f + 7.3f * float(f), 40, 80, 60});
         quad(s, p.card, {200, 150, 60, 50});
     },
     true},
    {"a picture moving below an opaque one",
     [](Frames& p, int f, DrawList& s, DrawList&) {
         quad(s, p.bg, {0, 0, 320, 240});
         quad(s, p.glass, {60.f + 6.1f * float(f), 70.5f, 80, 60});
         quad(s, p.card, {100.25f, 80, 60, 50}); // hides part of what is redrawn around it
     },
     true},
    {"a translucent picture moving over nothing, half over an opaque one",
     [](Frames& p, int f, DrawList& s, DrawList&) {
         quad(s, p.card, {0, 0, 150, 240});
         quad(s, p.glass, {100.f + 8.3f * float(f), 100, 80, 60}); // what it leaves must be cleared
     },
     true},
    {"a translucent picture fading",
     [](Frames& p, int f, DrawList& s, DrawList&) {
         quad(s, p.bg, {0, 0, 320, 240});
         quad(s, p.card, {100, 100, 60, 50}, std::uint8_t(255 - 30 * f));
     },
     true},
    {"a picture taken out of the middle, put back, another added on top",
     [](Frames& p, int f, DrawList& s, DrawList&) {
         quad(s, p.bg, {0, 0, 320, 240});
         quad(s, p.card, {20, 20, 60, 50});
         if (f % 3 != 1) {
             quad(s, p.glass, {50, 40, 80, 60});
         }
         quad(s, p.card, {200, 150, 60, 50});
         if (f % 3 == 2) {
             quad(s, p.glass, {150, 100, 80, 60});
         }
     },
     true},
    {"two overlapping pictures swapping places in the order",
     [](Frames& p, int f, DrawList& s, DrawList&) {
         quad(s, p.bg, {0, 0, 320, 240});
         const bool swap = f % 2 == 1;
         quad(s, swap ? p.glass : p.card, {100, 80, 80, 60});
         quad(s, swap ? p.card : p.glass, {130, 100, 80, 60});
     },
     true},
    {"a clip that grows around a still picture",
     [](Frames& p, int f, DrawList& s, DrawList&) {
         quad(s, p.bg, {0, 0, 320, 240});
         s.pushClip({90, 90, 20.f + 15.f * float(f), 40});
         quad(s, p.glass, {80, 80, 80, 60});
         s.popClip();
     },
     true},
    {"a new picture each frame where the last one was",
     [](Frames& p, int f, DrawList& s, DrawList&) {
         quad(s, p.bg, {0, 0, 320, 240});
         if (p.fresh.size() > 1) {
             p.fresh.erase(p.fresh.begin()); // the one before last dies; its memory may come back
         }
         p.fresh.push_back(pattern(60, 50, 255, 4 + f));
         quad(s, p.fresh.back(), {120, 90, 60, 50});
     },
     false},
    {"an overlay moving over a still scene",
     [](Frames& p, int f, DrawList& s, DrawList& o) {
         quad(s, p.bg, {0, 0, 320, 240});
         quad(s, p.card, {40, 40, 60, 50});
         quad(o, p.glass, {20.f + 9.f * float(f), 10, 40, 30}); // in output pixels
     },
     true},
    {"a picture sliding in from off the output, a faded one moving about",
     [](Frames& p, int f, DrawList& s, DrawList&) {
         quad(s, p.bg, {0, 0, 320, 240});
         quad(s, p.card, {-90.f + 25.f * float(f), 30, 60, 50}); // off until its third frame
         quad(s, p.glass, {40.f + 11.f * float(f), 120, 80, 60}, 0);
     },
     true},
    {"a turning picture",
     [](Frames& p, int f, DrawList& s, DrawList&) {
         quad(s, p.bg, {0, 0, 320, 240});
         quad(s, p.card, {130, 90, 60, 50}, 255, 17.f * float(f));
     },
     true},
    {"a still frame",
     [](Frames& p, int, DrawList& s, DrawList&) {
         quad(s, p.bg, {0, 0, 320, 240});
         quad(s, p.glass, {100, 100, 80, 60});
     },
     true},
};

class PartialRedraw : public ::testing::TestWithParam<Sequence> {};

TEST_P(PartialRedraw, DrawsWhatDrawingEachFrameWholeDraws) {
    const Sequence& seq = GetParam();
    Frames pictures;
    auto partial = SdlRenderer::offscreen(kW, kH);
    ASSERT_TRUE(partial);
    partial->setPartialRedraw(true);
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        DrawList scene, overlay;
        seq.frame(pictures, f, scene, overlay);
        partial->drawLayers({{&scene, kDesign}, {&overlay, {float(kW), float(kH)}}});
        const double redrawn = partial->lastFrameStats().redrawn;
        auto whole = SdlRenderer::offscreen(kW, kH);
        whole->drawLayers({{&scene, kDesign}, {&overlay, {float(kW), float(kH)}}});
        EXPECT_LE(largestDifference(partial->readPixels(), whole->readPixels()), 1);
        if (f == 0 || !seq.partial) {
            EXPECT_EQ(redrawn, 1.0);
        } else {
            EXPECT_LT(redrawn, 0.5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, PartialRedraw, ::testing::ValuesIn(kSequences), [](const auto& s) {
    std::string name = s.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

// What the output shows is no longer the last frame: drawn whole, never patched.
TEST(PartialRedrawOutput, IsDrawnWholeAfterAnythingElseTouchedIt) {
    Frames p;
    DrawList scene, none;
    quad(scene, p.bg, {0, 0, 320, 240});
    quad(scene, p.card, {100, 100, 60, 50});
    struct Case {
        const char* name;
        std::function<void(SdlRenderer&)> between;
    };
    const Case cases[] = {
        {"a list drawn outside a frame", [&](SdlRenderer& r) { r.drawList(scene, kDesign); }},
        {"invalidated", [](SdlRenderer& r) { r.invalidate(); }},
        {"a new viewport",
         [](SdlRenderer& r) {
             const SDL_Rect inside{8, 0, kW - 16, kH};
             SDL_RenderSetViewport(r.sdl(), &inside);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = SdlRenderer::offscreen(kW, kH);
        r->setPartialRedraw(true);
        r->drawLayers({{&scene, kDesign}});
        r->drawLayers({{&scene, kDesign}});
        EXPECT_EQ(r->lastFrameStats().redrawn, 0.0);
        c.between(*r);
        r->drawLayers({{&scene, kDesign}});
        EXPECT_EQ(r->lastFrameStats().redrawn, 1.0);
    }
}

// Windows under X: a display set, or an X server of its own where none is (without one, SDL
// would fall back to a window with no X behind it, where partial redraw is off). Each test is
// skipped where no window can be had.
class WindowDrawing : public ::testing::Test {
protected:
    // False, with the reason in skipReason, where there is no window.
    bool start() {
        const char* set = std::getenv("DISPLAY");
        if (!set || !*set) {
            display_.emplace("1024x768x24");
            if (!display_->ok()) {
                skipReason = "no display: " + display_->why();
                return false;
            }
            ::setenv("DISPLAY", display_->name().c_str(), 1);
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            skipReason = std::string("no display: ") + SDL_GetError();
            return false;
        }
        videoStarted_ = true;
        return true;
    }
    // A hidden window of the output's size; null, with skipReason, where none can be had.
    SDL_Window* window(const char* title) {
        SDL_Window* w = SDL_CreateWindow(title, 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (!w) {
            skipReason = std::string("no window: ") + SDL_GetError();
        } else {
            windows_.push_back(w);
        }
        return w;
    }
    void TearDown() override {
        for (SDL_Window* w : windows_) {
            SDL_DestroyWindow(w);
        }
        if (videoStarted_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        // Gone before the server is: later tests in this process see no display again.
        if (display_) {
            ::unsetenv("DISPLAY");
        }
    }
    std::string skipReason;

private:
    std::optional<testsupport::VirtualDisplay> display_;
    std::vector<SDL_Window*> windows_;
    bool videoStarted_ = false;
};

// Where the window keeps its back buffer (Mesa's software rasterisers on X), frames drawn in
// part show what frames drawn whole show.
TEST_F(WindowDrawing, FramesDrawnInPartShowWhatFramesDrawnWholeShow) {
    SDL_Window* win = start() ? window("partial redraw test") : nullptr;
    if (!win) {
        GTEST_SKIP() << skipReason;
    }
    auto renderer = SdlRenderer::forWindow(win);
    ASSERT_TRUE(renderer);
    if (!renderer->partialRedraw()) {
        GTEST_SKIP() << "this driver's back buffer is not known to keep the last frame";
    }
    for (const Sequence& seq : kSequences) {
        SCOPED_TRACE(seq.name);
        Frames pictures;
        renderer->invalidate();
        for (int f = 0; f < 4; ++f) {
            DrawList scene, overlay;
            seq.frame(pictures, f, scene, overlay);
            renderer->drawLayers({{&scene, kDesign}, {&overlay, {float(kW), float(kH)}}});
            const Image part = renderer->readPixels();
            renderer->invalidate();
            renderer->drawLayers({{&scene, kDesign}, {&overlay, {float(kW), float(kH)}}});
            EXPECT_LE(largestDifference(part, renderer->readPixels()), 1) << "frame " << f;
        }
    }
}

// Translucent layers that keep still below moving pictures are drawn once into a kept picture
// and copied from it: frame after frame, that shows what drawing every layer shows. On the way,
// a picture off the output moves among them (which changes nothing), one of them fades once (the
// kept picture is mended), and a dimming veil fades in over them all (drawn as the kept picture
// darker).
TEST_F(WindowDrawing, StillLayersKeptBetweenFramesShowWhatDrawingEveryLayerShows) {
    SDL_Window* kept = start() ? window("still layers") : nullptr;
    SDL_Window* each = kept ? window("every layer") : nullptr;
    if (!each) {
        GTEST_SKIP() << skipReason;
    }
    auto still = SdlRenderer::forWindow(kept);
    auto direct = SdlRenderer::forWindow(each);
    ASSERT_TRUE(still && direct);
    direct->setStillLayers(false);
    direct->setPartialRedraw(false);
    Frames p;
    std::size_t framesFromStill = 0;
    for (int f = 0; f < 30; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        DrawList scene;
        quad(scene, p.bg, {0, 0, 320, 240});
        quad(scene, p.glass, {30, 40, 200, 150});
        quad(scene, p.glass, {-400.f - 5.f * float(f), 60, 80, 60}); // off the output
        quad(scene, p.glass, {120, 70, 150, 120}, f < 12 ? 140 : 90);
        if (f >= 16) {
            const Vec2 screen[4] = {{0, 0}, {320, 0}, {320, 240}, {0, 240}}, none[4] = {};
            scene.addQuad(nullptr, screen, none, {0, 0, 0, std::uint8_t(10 * (f - 15))});
        }
        quad(scene, p.card, {10.f + 7.3f * float(f), 100.5f, 60, 50});
        still->drawLayers({{&scene, kDesign}});
        direct->drawLayers({{&scene, kDesign}});
        EXPECT_EQ(largestDifference(still->readPixels(), direct->readPixels()), 0);
        const FrameStats& stats = still->lastFrameStats();
        framesFromStill += stats.still >= 4 ? 1 : 0;
        if (f > 16) {
            EXPECT_LT(stats.screens, 1.5) << "the veil is drawn as the kept picture darker";
        }
        if (f == 12) {
            EXPECT_EQ(stats.still, 4u) << "mended, not given up, when one of them changes once";
            EXPECT_TRUE(stats.stillDrawn);
        }
    }
    EXPECT_GE(framesFromStill, 20u);
}

// A background and a small picture keeping still below a moving one cost as much drawn as
// copied: no picture of them is kept, and its memory is not taken.
TEST_F(WindowDrawing, StillLayersFillingLittleMoreThanAScreenAreNotKept) {
    SDL_Window* win = start() ? window("still layers not worth keeping") : nullptr;
    if (!win) {
        GTEST_SKIP() << skipReason;
    }
    auto renderer = SdlRenderer::forWindow(win);
    ASSERT_TRUE(renderer);
    Frames p;
    for (int f = 0; f < 20; ++f) {
        DrawList scene;
        quad(scene, p.bg, {0, 0, 320, 240});
        quad(scene, p.glass, {30, 40, 40, 30});
        quad(scene, p.card, {10.f + 7.3f * float(f), 100.5f, 60, 50});
        renderer->drawLayers({{&scene, kDesign}});
        EXPECT_EQ(renderer->lastFrameStats().still, 0u) << "frame " << f;
    }
}

} // namespace
} // namespace engine
