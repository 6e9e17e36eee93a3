#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/node/sprite.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/test_assets.h"

namespace engine::fixtures {
namespace {

Color4 pixel(const Image& img, int x, int y) {
    const std::size_t i = (std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

void flatRect(DrawList& list, Rect r, Color4 c, BlendMode blend = BlendMode::Alpha) {
    const Vec2 corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    const Vec2 uvs[4] = {};
    list.addQuad(nullptr, corners, uvs, c, blend);
}

constexpr Color4 kClear{0, 0, 0, 0};
constexpr Color4 kRed{255, 0, 0, 255};

TEST(SdlRenderer, StretchesEachAxisAndPutsTheDesignOriginBottomLeft) {
    // A quarter-width, half-height target: x and y scale differently.
    auto r = SdlRenderer::offscreen(256, 384);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outputSize(), (Size{256, 384}));
    DrawList list;
    flatRect(list, {0, 0, 512, 384}, kRed); // the lower-left quarter of the design
    r->drawFrame(list, {1024, 768});
    const Image img = r->readPixels();
    ASSERT_EQ(img.width, 256);
    ASSERT_EQ(img.height, 384);
    EXPECT_EQ(pixel(img, 5, 380), kRed);     // bottom-left
    EXPECT_EQ(pixel(img, 125, 195), kRed);   // just inside the corner at (128, 192)
    EXPECT_EQ(pixel(img, 131, 380), kClear); // right of it
    EXPECT_EQ(pixel(img, 5, 188), kClear);   // above it
}

TEST(SdlRenderer, PicturesKeepTheirTopRowOnTop) {
    Director::instance().reset();
    Image img{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255)};
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) { // red over blue
        const bool top = i < img.rgba.size() / 2;
        img.rgba[i] = top ? 255 : 0;
        img.rgba[i + 1] = 0;
        img.rgba[i + 2] = top ? 0 : 255;
    }
    Ref<Sprite> sprite = Sprite::create(Ref<Texture>(new Texture("rb.png", img)));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(100.0f / 16); // 100 x 100 at the origin
    DrawList list;
    Director::instance().collectDrawList(sprite, list);
    auto r = SdlRenderer::offscreen(1024, 768);
    r->drawFrame(list, {1024, 768});
    const Image out = r->readPixels();
    EXPECT_EQ(pixel(out, 50, 768 - 90), kRed); // upper half of the sprite
    EXPECT_EQ(pixel(out, 50, 768 - 10), (Color4{0, 0, 255, 255}));
}

TEST(SdlRenderer, ClipsNestAndAnEmptyClipHidesEverything) {
    auto r = SdlRenderer::offscreen(100, 100);
    DrawList list;
    list.pushClip({10, 10, 50, 50});
    list.pushClip({30, 0, 100, 100}); // intersected: x 30..60, y 10..60
    flatRect(list, {0, 0, 100, 100}, kRed);
    list.popClip();
    list.pushClip({0, 0, 0, 0});
    flatRect(list, {0, 0, 100, 100}, {0, 255, 0, 255});
    list.popClip();
    list.popClip();
    flatRect(list, {90, 90, 10, 10}, kRed); // after the pops nothing clips
    r->drawFrame(list, {100, 100});
    const Image img = r->readPixels();
    EXPECT_EQ(pixel(img, 45, 100 - 35), kRed);
    EXPECT_EQ(pixel(img, 25, 100 - 35), kClear);
    EXPECT_EQ(pixel(img, 45, 100 - 65), kClear);
    EXPECT_EQ(pixel(img, 95, 5), kRed);
}

struct BlendCase {
    const char* name;
    BlendMode mode;
    Color4 under, over, expected;
};

class SdlBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(SdlBlend, MixesAsTheModeSays) {
    const BlendCase& c = GetParam();
    auto r = SdlRenderer::offscreen(10, 10);
    DrawList list;
    flatRect(list, {0, 0, 10, 10}, c.under, BlendMode::None);
    flatRect(list, {0, 0, 10, 10}, c.over, c.mode);
    r->drawFrame(list, {10, 10});
    const Color4 got = pixel(r->readPixels(), 5, 5);
    EXPECT_NEAR(got.r, c.expected.r, 2);
    EXPECT_NEAR(got.g, c.expected.g, 2);
    EXPECT_NEAR(got.b, c.expected.b, 2);
    EXPECT_NEAR(got.a, c.expected.a, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SdlBlend,
    ::testing::Values(
        BlendCase{"Alpha", BlendMode::Alpha, {0, 0, 0, 255}, {255, 255, 255, 128}, {128, 128, 128, 255}},
        BlendCase{"Additive", BlendMode::Additive, {255, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}},
        BlendCase{"None", BlendMode::None, {255, 0, 0, 255}, {0, 0, 255, 100}, {0, 0, 255, 100}}),
    [](const ::testing::TestParamInfo<BlendCase>& param) { return std::string(param.param.name); });

TEST(SdlRenderer, ATextureOutlivesOrPrecedesEitherRenderer) {
    Image img{1, 1, {0, 255, 0, 255}};
    Ref<Texture> texture(new Texture("g.png", img));
    const Vec2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    DrawList list;
    list.addQuad(texture.get(), corners, uvs, {255, 255, 255, 255});
    auto a = SdlRenderer::offscreen(10, 10);
    {
        auto b = SdlRenderer::offscreen(10, 10);
        a->drawFrame(list, {10, 10});
        b->drawFrame(list, {10, 10}); // each renderer keeps its own copy
        EXPECT_EQ(pixel(b->readPixels(), 5, 5), (Color4{0, 255, 0, 255}));
    }
    a->drawFrame(list, {10, 10}); // b is gone, a still has its copy
    EXPECT_EQ(pixel(a->readPixels(), 5, 5), (Color4{0, 255, 0, 255}));
    auto c = SdlRenderer::offscreen(10, 10);
    c->drawFrame(list, {10, 10});
    c.reset();
    texture = nullptr; // its handle no longer owns anything
    a.reset();
}

TEST(SdlRenderer, SavesARealPng) {
    TempDir dir;
    Image img{3, 2, std::vector<std::uint8_t>(3 * 2 * 4)};
    for (std::size_t i = 0; i < img.rgba.size(); ++i)
        img.rgba[i] = std::uint8_t(i * 10);
    const std::string path = dir.file("out.png");
    ASSERT_TRUE(savePng(img, path));
    EXPECT_EQ(readFile(path).substr(1, 3), "PNG");
    Image back;
    ASSERT_TRUE(loadImage(path, back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);
    EXPECT_FALSE(savePng(Image{}, dir.file("empty.png")));
    EXPECT_FALSE(savePng(img, dir.file("no/such/dir/x.png")));
}

} // namespace
} // namespace engine::fixtures
