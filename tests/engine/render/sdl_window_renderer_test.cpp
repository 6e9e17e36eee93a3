#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine::fixtures {
namespace {

// Needs a display (a desktop or Xvfb); skipped where there is none.
TEST(SdlWindowRenderer, DrawsIntoAnAcceleratedWindow) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no display: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("renderer test", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window: " << SDL_GetError();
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
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace engine::fixtures
