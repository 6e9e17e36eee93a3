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

// A picture as large as the design and clear inside an opaque 32-texel border, like the close-up
// frames: SDL's software rasteriser once wrapped its texel lookups on triangles this large.
constexpr Color4 kFrame{190, 140, 60, 255};

Ref<Texture> framePicture() {
    Image img{1024, 768, std::vector<std::uint8_t>(1024 * 768 * 4, 0)};
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (x < 32 || x >= 992 || y < 32 || y >= 736)
                std::copy_n(&kFrame.r, 4, &img.rgba[(std::size_t(y) * 1024 + std::size_t(x)) * 4]);
    return Ref<Texture>(new Texture("frame.png", img));
}

struct LargePictureCase {
    const char* name;
    int width, height; // output pixels, for a 1024 x 768 design
    float scaleX, scaleY, rotation;
};

class SdlLargePicture : public ::testing::TestWithParam<LargePictureCase> {};

// Draws the frame at the design centre; checks that its inside stays clear everywhere and that
// its border runs unbroken along every side.
TEST_P(SdlLargePicture, ShowsOnlyItsBorder) {
    const LargePictureCase& c = GetParam();
    Director::instance().reset();
    Ref<Sprite> frame = Sprite::create(framePicture());
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition({512, 384});
    frame->setScale(c.scaleX, c.scaleY);
    frame->setRotation(c.rotation);
    DrawList list;
    Director::instance().collectDrawList(frame, list);
    auto r = SdlRenderer::offscreen(c.width, c.height);
    ASSERT_TRUE(r);
    r->drawFrame(list, {1024, 768});
    const Image img = r->readPixels();

    // The frame's outline and border on screen, in output pixels.
    const bool turned = int(c.rotation) % 180 != 0;
    const float px = c.width / 1024.0f, py = c.height / 768.0f;
    const float halfW = (turned ? 384 * c.scaleY : 512 * c.scaleX) * px;
    const float halfH = (turned ? 512 * c.scaleX : 384 * c.scaleY) * py;
    const float bandW = 32 * (turned ? c.scaleY : c.scaleX) * px, bandH = 32 * (turned ? c.scaleX : c.scaleY) * py;
    const int x0 = int(c.width / 2 - halfW), x1 = int(c.width / 2 + halfW);
    const int y0 = int(c.height / 2 - halfH), y1 = int(c.height / 2 + halfH);

    int stray = 0;
    for (int y = int(y0 + bandH) + 2; y < int(y1 - bandH) - 2; ++y)
        for (int x = int(x0 + bandW) + 2; x < int(x1 - bandW) - 2; ++x)
            stray += pixel(img, x, y).a != 0;
    EXPECT_EQ(stray, 0) << "opaque pixels inside the frame";

    int gaps = 0;
    for (int y = y0 + 2; y < y1 - 2; ++y)
        gaps += (pixel(img, int(x0 + bandW / 2), y) != kFrame) + (pixel(img, int(x1 - bandW / 2), y) != kFrame);
    for (int x = x0 + 2; x < x1 - 2; ++x)
        gaps += (pixel(img, x, int(y0 + bandH / 2)) != kFrame) + (pixel(img, x, int(y1 - bandH / 2)) != kFrame);
    EXPECT_EQ(gaps, 0) << "border pixels missing or off colour";
    if (x0 > 2)
        EXPECT_EQ(pixel(img, x0 - 2, c.height / 2), kClear) << "left of the frame";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SdlLargePicture,
    ::testing::Values(LargePictureCase{"ShrunkAcross", 1024, 768, 0.8f, 1, 0},
                      LargePictureCase{"FullSize", 1024, 768, 1, 1, 0},
                      LargePictureCase{"UpsideDown", 1024, 768, 0.8f, 1, 180},
                      LargePictureCase{"Turned", 1024, 768, 0.75f, 0.75f, 90},
                      LargePictureCase{"TwiceThePixels", 2048, 1536, 0.8f, 1, 0},
                      LargePictureCase{"SmallTarget", 512, 384, 0.8f, 1, 0}),
    [](const ::testing::TestParamInfo<LargePictureCase>& param) { return std::string(param.param.name); });

TEST(SdlRenderer, APictureBlownUpFarPastTheScreenDrawsWithoutStrayPixels) {
    Director::instance().reset();
    Ref<Sprite> frame = Sprite::create(framePicture());
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition({512, 384});
    frame->setScale(10000); // the screen sees only the clear middle
    DrawList list;
    Director::instance().collectDrawList(frame, list);
    auto r = SdlRenderer::offscreen(1024, 768);
    r->drawFrame(list, {1024, 768});
    const Image img = r->readPixels();
    int opaque = 0;
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
        opaque += img.rgba[i] != 0;
    EXPECT_EQ(opaque, 0);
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
