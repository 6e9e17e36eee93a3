#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "engine/director/director.h"
#include "engine/node/sprite.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/render/test_assets.h"

namespace engine::fixtures {
namespace {

// Needs a display (a desktop or Xvfb); each test is skipped where there is none.
class SdlWindowRenderer : public ::testing::Test {
protected:
    // False, with the reason in skipReason, where no window can be had.
    bool openWindow(int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            skipReason = std::string("no display: ") + SDL_GetError();
            return false;
        }
        videoStarted_ = true;
        window = SDL_CreateWindow("renderer test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (!window) {
            skipReason = std::string("no window: ") + SDL_GetError();
            return false;
        }
        return true;
    }
    void TearDown() override {
        if (window) {
            SDL_DestroyWindow(window);
        }
        if (videoStarted_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    SDL_Window* window = nullptr;
    std::string skipReason;

private:
    bool videoStarted_ = false;
};

TEST_F(SdlWindowRenderer, DrawsIntoAnAcceleratedWindow) {
    if (!openWindow(320, 240)) {
        GTEST_SKIP() << skipReason;
    }
    {
        auto renderer = SdlRenderer::forWindow(window);
        ASSERT_TRUE(renderer);
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer->sdl(), &info);
        EXPECT_TRUE(info.flags & SDL_RENDERER_ACCELERATED) << info.name;
        EXPECT_EQ(renderer->outputSize(), (Size{320, 240}));

        DrawList list;
        const Vec2 corners[4] = {{0, 0}, {1024, 0}, {1024, 768}, {0, 768}};
        const Vec2 uvs[4] = {};
        list.addQuad(nullptr, corners, uvs, {0, 200, 0, 255});
        renderer->drawList(list, {1024, 768});
        const Image img = renderer->readPixels();
        ASSERT_EQ(img.width, 320);
        EXPECT_EQ(img.rgba[(120 * 320 + 160) * 4 + 1], 200);
    }
}

// The close-up frame, shrunk across: a window shows its border and black inside, as captures do.
TEST_F(SdlWindowRenderer, ALargeShrunkPictureShowsOnlyItsBorder) {
    if (!openWindow(1024, 768)) {
        GTEST_SKIP() << skipReason;
    }
    {
        auto renderer = SdlRenderer::forWindow(window);
        ASSERT_TRUE(renderer);
        Director::instance().reset();
        Ref<Sprite> frame = Sprite::create(framePicture());
        frame->setAnchorPoint({0.5f, 0.5f});
        frame->setPosition({512, 384});
        frame->setScale(0.8f, 1);
        DrawList list;
        Director::instance().collectDrawList(frame, list);
        SDL_SetRenderDrawColor(renderer->sdl(), 0, 0, 0, 255);
        SDL_RenderClear(renderer->sdl());
        renderer->drawList(list, {1024, 768});
        const Image img = renderer->readPixels();
        ASSERT_EQ(img.width, 1024);
        auto rgb = [&](int x, int y) {
            const std::uint8_t* p = &img.rgba[(std::size_t(y) * 1024 + std::size_t(x)) * 4];
            return Color4{p[0], p[1], p[2], 255};
        };
        // The frame spans x 102.4 .. 921.6 with bands 25.6 wide, y 0 .. 768 with bands 32 tall.
        int wrong = 0;
        for (const int y : {200, 384, 600})
            for (int x = 0; x < 1024; ++x) {
                const bool border = (x >= 104 && x < 126) || (x >= 898 && x < 920);
                const bool clear = x < 100 || (x >= 130 && x < 894) || x >= 924;
                wrong += (border && rgb(x, y) != kFrame) + (clear && rgb(x, y) != Color4{0, 0, 0, 255});
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A picture shown texel for pixel (unscaled, flipped) comes out texel for texel, as linear
// filtering would give it there; half a pixel off, its neighbours blend.
TEST_F(SdlWindowRenderer, APictureShownTexelForPixelComesOutTexelForTexel) {
    if (!openWindow(256, 128)) {
        GTEST_SKIP() << skipReason;
    }
    Image img{100, 60, PixelBuffer(100 * 60 * 4, 255)};
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = std::uint8_t(i * 7 / 4);
        img.rgba[i + 1] = std::uint8_t(i * 13 / 4);
    }
    const Ref<Texture> picture(new Texture("picture", img));
    const Vec2 upright[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Vec2 flipped[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    const Color4 white{255, 255, 255, 255};
    auto renderer = SdlRenderer::forWindow(window);
    ASSERT_TRUE(renderer);
    renderer->setPartialRedraw(false);
    auto texelAt = [&](int x, int y) { return &img.rgba[(std::size_t(y) * 100 + std::size_t(x)) * 4]; };
    for (const float offset : {0.0f, 0.5f}) {
        SCOPED_TRACE(offset);
        DrawList list;
        list.addQuad(picture.get(), Affine{}, {10 + offset, 40, 100, 60}, upright, white);
        list.addQuad(picture.get(), Affine{}, {130 + offset, 40, 100, 60}, flipped, white);
        renderer->drawFrame(list, {256, 128});
        const Image out = renderer->readPixels();
        ASSERT_EQ(out.width, 256);
        // Pixels that are one texel or the other of the two they lie between, upright and flipped.
        int texelled = 0, all = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 1; x < 99; ++x) {
                // Design y grows upwards: the picture's top row is output row 128 - 100 = 28.
                const std::uint8_t* a = &out.rgba[(std::size_t(28 + y) * 256 + std::size_t(10 + x)) * 4];
                const std::uint8_t* b = &out.rgba[(std::size_t(28 + y) * 256 + std::size_t(130 + x)) * 4];
                const int left = offset == 0 ? x : x - 1;
                const bool straight =
                    std::equal(a, a + 3, texelAt(x, y)) || std::equal(a, a + 3, texelAt(left, y));
                const bool turned =
                    std::equal(b, b + 3, texelAt(99 - x, y)) || std::equal(b, b + 3, texelAt(99 - left, y));
                texelled += straight && turned;
                ++all;
            }
        }
        if (offset == 0) {
            EXPECT_EQ(texelled, all);
        } else {
            EXPECT_LT(texelled, all / 2) << "blended half and half";
        }
    }
}

// The accelerated renderer also cuts partly hidden quads to what still shows: flipped, stretched
// and clipped pictures come out as drawing everything draws them, within 1/255.
TEST_F(SdlWindowRenderer, TrimmedQuadsDrawWhatDrawingEverythingDraws) {
    if (!openWindow(512, 384)) {
        GTEST_SKIP() << skipReason;
    }
    auto patterned = [](int w, int h, const char* name) {
        return Ref<Texture>(new Texture(name, [&] {
            Image img{w, h, PixelBuffer(std::size_t(w) * std::size_t(h) * 4, 255)};
            for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
                const std::size_t px = i / 4;
                img.rgba[i] = std::uint8_t(px % std::size_t(w) * 255 / std::size_t(w));
                img.rgba[i + 1] = std::uint8_t(px / std::size_t(w) * 255 / std::size_t(h));
                img.rgba[i + 2] = std::uint8_t(px * 37);
            }
            return img;
        }()));
    };
    const Ref<Texture> bg = patterned(512, 384, "bg"), small = patterned(40, 30, "small");
    // Clear edges four texels wide around an opaque middle: stretched, linear filtering blends
    // the edge into the middle's outer texels, which must not count as hiding what lies below.
    const Ref<Texture> framed = [&] {
        Image img = patterned(64, 48, "framed")->image();
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool edge = std::min({x, y, 63 - x, 47 - y}) < 4;
                img.rgba[(std::size_t(y) * 64 + std::size_t(x)) * 4 + 3] = edge ? 0 : 255;
            }
        }
        return Ref<Texture>(new Texture("framed", std::move(img)));
    }();
    const Vec2 upright[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Vec2 flipped[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    const Color4 white{255, 255, 255, 255};
    DrawList list;
    list.addQuad(bg.get(), Affine{}, {0, 0, 512, 384}, flipped, white);
    list.addQuad(small.get(), Affine{}, {20, 20, 300, 200}, upright, white); // stretched
    list.addQuad(small.get(), Affine{}, {200.5f, 100.25f, 150, 150}, flipped, white);
    list.pushClip({0, 0, 120, 384});
    list.addQuad(bg.get(), Affine{}, {0, 0, 512, 384}, upright, white);
    list.popClip();
    list.addQuad(bg.get(), Affine{}, {250, 0, 262, 384}, upright, white);

    // Below a picture with clear edges, stretched and flipped, the earlier quads are trimmed to
    // what its opaque middle leaves.
    DrawList below;
    below.addQuad(bg.get(), Affine{}, {0, 0, 512, 384}, upright, white);
    below.addQuad(framed.get(), Affine{}, {60.5f, 50.25f, 330, 250}, flipped, white);

    // A frame around a clear window, stretched, is drawn around its window, and what lies below
    // its four sides is cut away.
    // Spots scattered over a clear picture are drawn alone, the clear between them left out.
    auto cutOut = [&](const char* name, int w, int h, std::uint8_t alpha, auto clear) {
        Image img = patterned(w, h, name)->image();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                img.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] =
                    clear(x, y) ? 0 : alpha;
            }
        }
        return Ref<Texture>(new Texture(name, std::move(img)));
    };
    const Ref<Texture> windowed = cutOut(
        "windowed", 256, 192, 255, [](int x, int y) { return x >= 30 && x < 226 && y >= 34 && y < 160; });
    const Ref<Texture> spots = cutOut("spots", 300, 200, 200,
                                      [](int x, int y) { return (x / 40 + y / 40) % 3 != 0 || x % 40 > 25; });
    DrawList holes;
    holes.addQuad(bg.get(), Affine{}, {0, 0, 512, 384}, upright, white);
    holes.addQuad(small.get(), Affine{}, {150, 100, 200, 150}, flipped, white); // seen through
    holes.addQuad(windowed.get(), Affine{}, {20.5f, 30.25f, 480, 330}, upright, white);
    holes.addQuad(spots.get(), Affine{}, {100.5f, 60, 333, 222}, flipped, white);

    // Veils, black at part opacity, a picture of one colour wider than the window or flat: what
    // lies wholly below them is drawn darker instead, and they only where nothing is.
    const Ref<Texture> veil = new Texture("veil", [] {
        Image img{650, 384, PixelBuffer(std::size_t(650) * 384 * 4, 0)};
        for (std::size_t i = 3; i < img.rgba.size(); i += 4) {
            img.rgba[i] = 48;
        }
        return img;
    }());
    const Vec2 none[4] = {};
    const Vec2 wholeWindow[4] = {{0, 0}, {512, 0}, {512, 384}, {0, 384}};
    const Vec2 leftHalf[4] = {{0, 0}, {256, 0}, {256, 384}, {0, 384}};
    DrawList veiled; // over a tinted background, then over a card with nothing around it
    veiled.addQuad(bg.get(), Affine{}, {0, 0, 512, 384}, upright, {255, 200, 120, 255});
    veiled.addQuad(veil.get(), Affine{}, {-69, 0, 650, 384}, upright, white);
    veiled.addQuad(small.get(), Affine{}, {200.5f, 100.25f, 150, 150}, flipped, white);
    DrawList card;
    card.addQuad(nullptr, leftHalf, none, {30, 60, 90, 255});
    card.addQuad(nullptr, wholeWindow, none, {0, 0, 0, 100});
    DrawList stack; // over translucent pictures: drawn, as darkening them would round otherwise
    stack.addQuad(bg.get(), Affine{}, {0, 0, 512, 384}, upright, {255, 200, 120, 255});
    stack.addQuad(small.get(), Affine{}, {300.5f, 50.25f, 100, 100}, upright, {255, 255, 255, 140});
    stack.addQuad(framed.get(), Affine{}, {60.5f, 50.25f, 330, 250}, flipped, white);
    stack.addQuad(nullptr, leftHalf, none, {30, 60, 90, 120});
    stack.addQuad(nullptr, wholeWindow, none, {0, 0, 0, 110});
    stack.addQuad(small.get(), Affine{}, {20, 20, 100, 80}, upright, white); // above: not veiled

    struct Frame {
        const char* name;
        const DrawList* list;
        std::size_t FrameStats::*grows; // what culling it must do, if any
    };
    const Frame frames[] = {{"cut", &list, &FrameStats::trimmed},
                            {"below clear edges", &below, &FrameStats::trimmed},
                            {"a frame with a window, spots", &holes, &FrameStats::trimmed},
                            {"a veil over a background", &veiled, &FrameStats::culled},
                            {"a veil over a card and nothing", &card, &FrameStats::trimmed},
                            {"a veil over translucent pictures", &stack, nullptr}};
    auto renderer = SdlRenderer::forWindow(window);
    ASSERT_TRUE(renderer);
    renderer->setPartialRedraw(false); // each frame drawn whole, or the second would redraw nothing
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        renderer->setCulling(false);
        renderer->drawFrame(*frame.list, {512, 384});
        const Image all = renderer->readPixels();
        const double fillAll = renderer->lastFrameStats().screens;
        renderer->setCulling(true);
        renderer->drawFrame(*frame.list, {512, 384});
        const Image culled = renderer->readPixels();
        if (frame.grows) {
            EXPECT_GT(renderer->lastFrameStats().*frame.grows, 0u);
            EXPECT_LT(renderer->lastFrameStats().screens, fillAll);
        }
        ASSERT_EQ(all.rgba.size(), culled.rgba.size());
        int worst = 0;
        for (std::size_t i = 0; i < all.rgba.size(); ++i) {
            worst = std::max(worst, std::abs(int(all.rgba[i]) - int(culled.rgba[i])));
        }
        EXPECT_LE(worst, 1);
    }
}

} // namespace
} // namespace engine::fixtures
