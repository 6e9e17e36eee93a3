#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

#include "engine/node/sprite.h"
#include "engine/render/sdl_renderer.h"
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

} // namespace
} // namespace engine::fixtures
