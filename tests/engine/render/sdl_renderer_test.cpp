/*
 * Draws small lists through offscreen SDL renderers and checks the pixels read back, from axis
 * mapping and clipping to blending and texture lifetime. A list is filled by hand with flatRect or
 * addQuad, or collected by the director from a sprite; drawFrame then stretches the given design
 * size over the output. Output rows count from the top and design y from the bottom, so several
 * checks write a row as height minus y. Tests that use the director reset it first, since they
 * share one instance.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/node/sprite.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/render/test_assets.h"

namespace engine::fixtures {
namespace {

Color4 pixel(const Image& img, int x, int y) {
    const std::size_t i = (std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

// With no texture the quad is plain colour, so the uvs can all be zero. The corners go round from
// lower left to lower right, upper right and upper left, the same order in which the textured quad
// further down pairs its corners with uvs.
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
    // The corner (512, 384) lands at x 512 * 256 / 1024 = 128 and 384 * 384 / 768 = 192 rows up
    // from the bottom.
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
    Image img{16, 16, PixelBuffer(16 * 16 * 4, 255)};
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
    // The sprite covers design y 0..100, so 90 points up is in its red half and 10 points up in
    // its blue one.
    EXPECT_EQ(pixel(out, 50, 768 - 90), kRed); // upper half of the sprite
    EXPECT_EQ(pixel(out, 50, 768 - 10), (Color4{0, 0, 255, 255}));
}

// Scales apply to the sprite's own axes, before the turn. Rotations must be multiples of 90
// degrees, as the test expects an outline parallel to the screen edges.
struct LargePictureCase {
    const char* name;
    int width, height; // output pixels, for a 1024 x 768 design
    float scaleX, scaleY, rotation;
};

// What a line across the frame must show at pixel t: its border within `band` of either edge of
// [lo, hi], clear elsewhere. Pixels within `slack` of an edge may go either way.
int wrongPixels(const std::function<Color4(int)>& at, int length, float lo, float hi, float band,
                float slack) {
    int wrong = 0;
    for (int t = 0; t < length; ++t) {
        const float c = t + 0.5f;
        // With lo 102.4, hi 921.6 and band 25.6 the edges are 102.4, 128, 896 and 921.6; at a
        // slack of 1.5, pixel 127 (centre 127.5) is skipped while pixel 125 must show the border.
        const float edges[4] = {lo, lo + band, hi - band, hi};
        if (std::any_of(edges, edges + 4, [c, slack](float e) { return std::abs(c - e) < slack; }))
            continue;
        const bool border = c > lo && c < hi && (c < lo + band || c > hi - band);
        wrong += border ? at(t) != kFrame : at(t).a != 0;
    }
    return wrong;
}

class SdlLargePicture : public ::testing::TestWithParam<LargePictureCase> {};

// The frame drawn at the design centre shows its border, as thick as scaled, and nothing else.
TEST_P(SdlLargePicture, ShowsOnlyItsBorder) {
    const LargePictureCase& c = GetParam();
    Director::instance().reset();
    Ref<Sprite> frame = Sprite::create(framePicture());
    // Centred on the design centre, the picture keeps its outline symmetric at each turn, which
    // the margins x0 and y0 rely on.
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

    // Outline and border thickness on screen, in output pixels; a quarter turn swaps the axes.
    const bool turned = int(c.rotation) % 180 != 0;
    const float px = c.width / 1024.0f, py = c.height / 768.0f;
    // The picture counts as 1024 x 768 with a 32-point border. For QuarterTurn, 0.75 each way at
    // 90 degrees, w is 768 * 0.75 = 576, h is 1024 * 0.75 = 768 and bandW is 24, so x0 is 224 and
    // y0 is 0.
    const float w = (turned ? 768 * c.scaleY : 1024 * c.scaleX) * px;
    const float h = (turned ? 1024 * c.scaleX : 768 * c.scaleY) * py;
    const float bandW = 32 * (turned ? c.scaleY : c.scaleX) * px,
                bandH = 32 * (turned ? c.scaleX : c.scaleY) * py;
    const float x0 = (c.width - w) / 2, y0 = (c.height - h) / 2;

    // SDL's software sampling is good to about a texel, which a larger output blows up.
    const float slack = 1.5f * std::max(px, py);
    int wrong = 0;
    // Lines at the quarters cross only the two borders at right angles to them, well away from the
    // corners, which is the pattern wrongPixels expects.
    for (const float f : {0.25f, 0.5f, 0.75f}) {
        const int row = int(y0 + h * f), col = int(x0 + w * f);
        wrong += wrongPixels([&](int x) { return pixel(img, x, row); }, c.width, x0, x0 + w, bandW, slack);
        wrong += wrongPixels([&](int y) { return pixel(img, col, y); }, c.height, y0, y0 + h, bandH, slack);
    }
    EXPECT_EQ(wrong, 0) << "pixels off the frame's border or inside it";

    // Three lines each way could miss a stray patch, so the inside is scanned in full, kept off
    // the border by the slack.
    int stray = 0;
    for (int y = int(y0 + bandH + slack); y < int(y0 + h - bandH - slack); ++y)
        for (int x = int(x0 + bandW + slack); x < int(x0 + w - bandW - slack); ++x)
            stray += pixel(img, x, y).a != 0;
    EXPECT_EQ(stray, 0) << "opaque pixels inside the frame";

    int gaps = 0; // along the middle of each side, where a seam between pieces would show
    for (int y = int(y0) + 2; y < int(y0 + h) - 2; ++y)
        gaps += (pixel(img, int(x0 + bandW / 2), y) != kFrame) +
                (pixel(img, int(x0 + w - bandW / 2), y) != kFrame);
    for (int x = int(x0) + 2; x < int(x0 + w) - 2; ++x)
        gaps += (pixel(img, x, int(y0 + bandH / 2)) != kFrame) +
                (pixel(img, x, int(y0 + h - bandH / 2)) != kFrame);
    EXPECT_EQ(gaps, 0) << "border pixels missing";
}

// The turns cover 90, 180 and 270 degrees; the last two cases change the output size instead, and
// the slack with it: 3 pixels at 2048 x 1536, 0.75 at 512 x 384.
INSTANTIATE_TEST_SUITE_P(Sizes, SdlLargePicture,
                         ::testing::Values(LargePictureCase{"ShrunkAcross", 1024, 768, 0.8f, 1, 0},
                                           LargePictureCase{"FullSize", 1024, 768, 1, 1, 0},
                                           LargePictureCase{"UpsideDown", 1024, 768, 0.8f, 1, 180},
                                           LargePictureCase{"QuarterTurn", 1024, 768, 0.75f, 0.75f, 90},
                                           LargePictureCase{"SmallQuarterTurn", 1024, 768, 0.25f, 0.25f, 270},
                                           LargePictureCase{"TwiceThePixels", 2048, 1536, 0.8f, 1, 0},
                                           LargePictureCase{"SmallTarget", 512, 384, 0.8f, 1, 0}),
                         [](const ::testing::TestParamInfo<LargePictureCase>& param) {
                             // GoogleTest puts this into the test's name, so a case needs a unique
                             // name of letters and digits.
                             return std::string(param.param.name);
                         });

// Triangles this large once made SDL read far outside the picture and crash.
TEST(SdlRenderer, APictureBlownUpFarPastTheScreenDrawsWithoutStrayPixels) {
    Director::instance().reset();
    Ref<Sprite> frame = Sprite::create(framePicture());
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition({512, 384});
    // The side borders begin 5,120,000 - 320,000 = 4,800,000 points from the centre, while the
    // screen ends 512 points from it.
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
    // Were an empty clip taken for no clip, the green would cover the red at (45, 35).
    list.pushClip({0, 0, 0, 0});
    flatRect(list, {0, 0, 100, 100}, {0, 255, 0, 255});
    list.popClip();
    list.popClip();
    flatRect(list, {90, 90, 10, 10}, kRed); // after the pops nothing clips
    r->drawFrame(list, {100, 100});
    const Image img = r->readPixels();
    // In design points, (45, 35) lies in both clips, (25, 35) only in the first and (45, 65) only
    // in the second.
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
    // BlendMode::None writes colour and alpha as they are, so the mode under test starts from a
    // known pixel.
    flatRect(list, {0, 0, 10, 10}, c.under, BlendMode::None);
    flatRect(list, {0, 0, 10, 10}, c.over, c.mode);
    r->drawFrame(list, {10, 10});
    const Color4 got = pixel(r->readPixels(), 5, 5);
    EXPECT_NEAR(got.r, c.expected.r, 2);
    EXPECT_NEAR(got.g, c.expected.g, 2);
    EXPECT_NEAR(got.b, c.expected.b, 2);
    EXPECT_NEAR(got.a, c.expected.a, 2);
}

// White at alpha 128 over black gives 255 * 128 / 255 = 128; red plus green gives yellow; None
// replaces the pixel, its alpha of 100 included.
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
    // This one goes before the texture and `a` goes after it, so both orders of release are run.
    // No draw follows the texture's release, as the list was given a bare pointer to it.
    auto c = SdlRenderer::offscreen(10, 10);
    c->drawFrame(list, {10, 10});
    c.reset();
    texture = nullptr; // its handle no longer owns anything
    a.reset();
}

TEST(SdlRenderer, SavesARealPng) {
    TempDir dir;
    Image img{3, 2, PixelBuffer(3 * 2 * 4, 0)};
    // Bytes 0, 10, ... 230 put the six alphas at 30 to 230, so colours multiplied by alpha on the
    // way would not come back the same.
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
