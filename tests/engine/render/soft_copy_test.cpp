// Off screen, quads drawn as SDL blits land the same pixels as SDL's triangle rasteriser, within
// 1/255 per channel, on cases built to tempt the blits into other texels or other rounding; and
// the cases that blit exactly do go as blits.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/render/pixel_compare.h"
#include "engine/render/sdl/sdl_renderer.h"

namespace engine {
namespace {

// The default design size and the default output size are the same, so in add() one design point
// is one output pixel and the numbers in the case table can be read as pixels.
constexpr int kW = 1024, kH = 768;

// Every texel unlike its neighbours, alpha included, so a texel off or a blend rounded otherwise
// shows.
Ref<Texture> noise(int w, int h, bool opaque, unsigned seed) {
    // Four bytes a pixel, the fourth being alpha.
    Image img{w, h, PixelBuffer(std::size_t(w) * std::size_t(h) * 4, 0)};
    unsigned s = seed;
    for (std::size_t i = 0; i < img.rgba.size(); ++i) {
        // Unsigned arithmetic wraps, so the sequence is the same on each run and two pictures made
        // with one seed are identical. The byte comes from bits 16 to 23 because the lowest bits
        // of such a generator repeat after a few steps.
        s = s * 1103515245u + 12345u;
        img.rgba[i] = std::uint8_t(s >> 16);
        // The generator has already stepped for this byte, so an opaque picture has the same
        // colours as a translucent one of the same size and seed.
        if (opaque && i % 4 == 3) {
            img.rgba[i] = 255;
        }
    }
    return Ref<Texture>(new Texture("noise", std::move(img)));
}

// A mirrored picture is written by swapping texture coordinates, not corners: 1, 0, 0, 1 for u0,
// v0, u1, v1 flips it in x and leaves the rectangle as it is.
struct Quad {
    float x0, y0, x1, y1;                 // output pixels, rows from the top
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // picture at (x0, y0) and at (x1, y1)
    Color4 color{255, 255, 255, 255};
    BlendMode blend = BlendMode::Alpha;
};

// Rows counted from the top become heights counted from the bottom. With the default design size a
// quad from row 100 to row 164 gets its bottom corners at 768 - 164 = 604 and its top corners at
// 768 - 100 = 668.
void add(DrawList& list, const Texture* texture, const Quad& q, Size design = {kW, kH}) {
    // Design points grow upwards; the quad's corners bl, br, tr, tl.
    const float sx = design.width / kW, sy = design.height / kH;
    const Vec2 corners[4] = {{q.x0 * sx, design.height - q.y1 * sy},
                             {q.x1 * sx, design.height - q.y1 * sy},
                             {q.x1 * sx, design.height - q.y0 * sy},
                             {q.x0 * sx, design.height - q.y0 * sy}};
    // Same order as the corners. The bottom corners take v1, since y1 is the lower edge when rows
    // count from the top; mixing the two orders would turn the picture upside down.
    const Vec2 uvs[4] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}};
    list.addQuad(texture, corners, uvs, q.color, q.blend);
}

// Stripes of flat colour at many opacities under each case.
void background(DrawList& list) {
    // 32 stripes of 32 pixels fill the width of 1024.
    for (int i = 0; i < 32; ++i) {
        const auto k = std::uint8_t(i);
        // The products are cut to eight bits, which scatters the values: stripe 4 has opacity 4 *
        // 71 + 20 = 304, stored as 48. Stripe 0 has opacity 20, so even the first one is drawn
        // translucent.
        add(list, nullptr,
            {float(i * 32), 0, float(i * 32 + 32), kH, 0, 0, 1, 1,
             Color4{std::uint8_t(k * 37), std::uint8_t(k * 91), std::uint8_t(k * 53),
                    std::uint8_t(k * 71 + 20)}});
    }
}

// One drawing and what is expected of it. The quads are drawn in the order listed, so later ones
// blend over earlier ones.
struct Case {
    const char* name;
    int texW, texH; // 0: flat colour
    bool opaque;
    std::vector<Quad> quads;
    // Checked both ways: a case marked false fails if even one blit is counted, so widening what
    // the renderer blits means changing this table too.
    bool copied;    // whether it goes as blits (some of it at least)
    // Measured from the bottom, unlike the quads. A clip over rows 120 to 170 is written with y =
    // 768 - 170 = 598 and height 50.
    Rect clip = {}; // design points; empty for none
    // The quads and the design size stay as they are when this changes, so a smaller output also
    // brings in the scaling from design points to pixels.
    Size output = {kW, kH};
};

const BlendMode kAdd = BlendMode::Additive, kPre = BlendMode::Premultiplied, kNone = BlendMode::None;

// Rows close together often differ in one property, which shows what decides between blit and
// triangles: the quad flipped in x expects no blit with a translucent picture and expects one with
// an opaque picture. Rows named 1:1 have quads as large as the picture, 100 to 164 for 64 texels,
// while those named one texel a pixel are a pixel smaller, 100 to 163.
const std::vector<Case> kCases = {
    {"1:1 at whole pixels", 64, 64, false, {{100, 100, 164, 164}}, true},
    {"1:1, odd size: the fixed point rounds across a texel", 37, 23, false, {{100, 100, 137, 123}}, false},
    {"half-pixel positions", 64, 64, false, {{100.5f, 100.5f, 164.5f, 164.5f}}, true},
    {"uneven fractions", 64, 64, false, {{100.7f, 100.2f, 164.2f, 164.7f}}, true},
    {"one texel a pixel, blending (an unscaled blit)", 64, 64, false, {{100, 100, 163, 163}}, false},
    {"one texel a pixel, opaque", 64, 64, true, {{100, 100, 163, 163}}, true},
    {"one texel a pixel, additive",
     64,
     64,
     false,
     {{100, 100, 163, 163, 0, 0, 1, 1, {255, 255, 255, 255}, kAdd}},
     true},
    {"scaled up 2x", 64, 64, false, {{100, 100, 228, 228}}, true},
    {"scaled up 1.5x", 64, 64, false, {{100, 100, 196, 196}}, true},
    {"scaled up 3.3x, fractions", 64, 64, false, {{10.3f, 20.6f, 221.7f, 300.1f}}, true},
    {"scaled down 0.5x", 64, 64, false, {{100, 100, 132, 132}}, true},
    {"scaled down 0.7x", 64, 64, false, {{100, 100, 145, 145}}, true},
    {"flipped x", 64, 64, false, {{100, 100, 164, 164, 1, 0, 0, 1}}, false},
    {"flipped y", 64, 64, false, {{100, 100, 164, 164, 0, 1, 1, 0}}, false},
    {"flipped both, scaled", 64, 64, false, {{100, 100, 200, 170, 1, 1, 0, 0}}, false},
    {"flipped x, opaque", 64, 64, true, {{100, 100, 164, 164, 1, 0, 0, 1}}, true},
    {"flipped y, opaque, tinted",
     64,
     64,
     true,
     {{100, 100, 190, 150, 0, 1, 1, 0, {90, 200, 255, 255}}},
     true},
    {"flipped, no blending, translucent picture",
     64,
     64,
     false,
     {{100, 100, 190, 150, 1, 1, 0, 0, {255, 255, 255, 255}, kNone}},
     true},
    {"flipped, faded", 64, 64, false, {{100, 100, 190, 150, 1, 0, 0, 1, {255, 255, 255, 200}}}, true},
    {"flipped, tinted", 64, 64, false, {{100, 100, 164, 164, 0, 1, 1, 0, {255, 250, 255, 255}}}, true},
    {"one texel a pixel, faded",
     64,
     64,
     false,
     {{100, 100, 163, 163, 0, 0, 1, 1, {255, 255, 255, 254}}},
     true},
    {"partly off the left, faded, scaled",
     64,
     64,
     false,
     {{-50.5f, 100, 200, 250, 0, 0, 1, 1, {255, 255, 255, 180}}},
     true},
    {"flipped, additive",
     64,
     64,
     false,
     {{100, 100, 190, 150, 1, 0, 0, 1, {255, 255, 255, 200}, kAdd}},
     true},
    {"part of a sheet", 64, 64, false, {{100, 100, 132, 140, 0.25f, 0.125f, 0.75f, 0.75f}}, true},
    {"part of a sheet, odd", 64, 64, false, {{100, 100, 141, 133, 0.1f, 0.3f, 0.77f, 0.91f}}, false},
    {"sheet parts side by side",
     64,
     64,
     false,
     {{100, 100, 116, 132, 0, 0, 0.25f, 0.5f}, {116, 100, 132, 132, 0.25f, 0, 0.5f, 0.5f}},
     true},
    {"one texel stretched", 1, 64, false, {{100, 100, 300, 164}}, true},
    {"clip across the picture", 64, 64, false, {{100, 100, 228, 228}}, false, {130, 768 - 170, 70, 50}},
    {"clip around the picture", 64, 64, false, {{100, 100, 228, 228}}, true, {90, 768 - 240, 200, 150}},
    {"colour-modulated", 64, 64, false, {{100, 100, 164, 164, 0, 0, 1, 1, {200, 120, 40, 255}}}, true},
    {"colour-modulated, opaque", 64, 64, true, {{100, 100, 190, 170, 0, 0, 1, 1, {200, 120, 40, 255}}}, true},
    {"opacity 128", 64, 64, false, {{100, 100, 164, 164, 0, 0, 1, 1, {255, 255, 255, 128}}}, true},
    {"opacity 77, scaled", 64, 64, false, {{100, 100, 250, 190, 0, 0, 1, 1, {255, 255, 255, 77}}}, true},
    {"additive", 64, 64, false, {{100, 100, 164, 164, 0, 0, 1, 1, {255, 255, 255, 255}, kAdd}}, true},
    {"additive, tinted and faded, scaled",
     64,
     64,
     false,
     {{100, 100, 190, 210, 0, 0, 1, 1, {180, 200, 255, 160}, kAdd}},
     true},
    {"premultiplied", 64, 64, false, {{100, 100, 164, 164, 0, 0, 1, 1, {255, 255, 255, 200}, kPre}}, true},
    {"opaque picture", 64, 64, true, {{100, 100, 300, 250}}, true},
    {"no blending", 64, 64, false, {{100, 100, 300, 250, 0, 0, 1, 1, {255, 255, 255, 255}, kNone}}, true},
    {"partly off the left, scaled", 64, 64, false, {{-50.5f, 100, 200, 250}}, true},
    {"partly off the left, opaque, scaled", 64, 64, true, {{-50.5f, 100, 200, 250}}, true},
    {"partly off the right, opaque, tinted",
     64,
     64,
     true,
     {{900, 100, 1100, 250, 0, 0, 1, 1, {90, 200, 255, 255}}},
     true},
    {"opaque picture across a clip", 64, 64, true, {{100, 100, 228, 228}}, false, {130, 768 - 170, 70, 50}},
    {"partly off the bottom right", 64, 64, false, {{1000, 740, 1064, 804}}, false},
    {"partly off the top left, opaque: four blits for little", 64, 64, true, {{-30, -20, 34, 44}}, false},
    {"screen-sized opaque picture", 1024, 768, true, {{0, 0, 1024, 768}}, true},
    {"screen-sized translucent picture", 1024, 768, false, {{0, 0, 1024, 768}}, true},
    {"large picture mostly off screen, scaled 4.7x", 512, 256, true, {{-900, -300, 1500, 900}}, true},
    {"large picture, scaled 0.8", 1300, 768, true, {{-8, 0, 1032, 768}}, true},
    {"invisible picture", 64, 64, false, {{100, 100, 190, 150, 0, 0, 1, 1, {255, 255, 255, 0}}}, false},
    {"invisible picture, added",
     64,
     64,
     false,
     {{100, 100, 190, 150, 0, 0, 1, 1, {255, 255, 255, 0}, kAdd}},
     false},
    {"invisible flat colour", 0, 0, false, {{100, 100, 190, 150, 0, 0, 1, 1, {255, 90, 0, 0}}}, false},
    {"near 1:1, large: the fixed point falls a texel behind", 700, 380, false, {{100, 100, 800, 480}}, false},
    {"the same, opaque", 700, 380, true, {{100, 100, 800, 480}}, true},
    {"scaled 0.8 on one axis", 900, 380, false, {{200, 220, 920, 600}}, true},
    {"flat colour, no blending",
     0,
     0,
     false,
     {{100, 100, 300, 250, 0, 0, 1, 1, {200, 100, 50, 128}, kNone}},
     true},
    {"flat colour, additive",
     0,
     0,
     false,
     {{100.5f, 100, 300, 250.5f, 0, 0, 1, 1, {200, 100, 50, 128}, kAdd}},
     true},
    {"flat colour, half transparent",
     0,
     0,
     false,
     {{100, 100, 300, 250, 0, 0, 1, 1, {200, 100, 50, 128}}},
     true},
    {"flat colours, half transparent, overlapping",
     0,
     0,
     false,
     {{100, 100, 300, 250, 0, 0, 1, 1, {200, 100, 50, 128}},
      {150.5f, 120, 500, 300.5f, 0, 0, 1, 1, {200, 100, 50, 128}},
      {120, 90, 200, 700, 0, 0, 1, 1, {20, 250, 90, 30}}},
     true},
    {"flat colour, half transparent, clipped",
     0,
     0,
     false,
     {{100, 100, 300, 250, 0, 0, 1, 1, {200, 100, 50, 99}}},
     true,
     {130, 768 - 170, 70, 50}},
    {"flat colour, premultiplied, past the edges",
     0,
     0,
     false,
     {{-307.2f, -384, 1331.2f, 1152, 0, 0, 1, 1, {0, 0, 0, 62}, kPre}},
     true},
    {"flat colour, opaque, clipped",
     0,
     0,
     false,
     {{100, 100, 300, 250, 0, 0, 1, 1, {200, 100, 50, 255}}},
     true,
     {130, 768 - 170, 70, 50}},
    {"a small render target",
     64,
     64,
     false,
     {{100, 100, 228, 228}, {300.5f, 200, 500, 400}},
     true,
     {},
     {301, 203}},
};

// Pixels read back after one frame, with the number of blits the renderer counted for it.
struct Drawn {
    Image image;
    std::size_t copies = 0;
};

// Builds its own picture, draw list and renderer, so two calls for one case differ in nothing but
// the two flags. The fixed seed 7 gives both the same texels.
Drawn draw(const Case& c, bool copies, bool stripes = true) {
    // A width of 0 leaves the reference null, and add() then gets a null texture, as it does for
    // the flat stripes.
    const Ref<Texture> texture = c.texW > 0 ? noise(c.texW, c.texH, c.opaque, 7) : Ref<Texture>();
    DrawList list;
    if (stripes) {
        background(list);
    }
    // Pushed after the stripes, so they cover the whole output and a pixel drawn outside the clip
    // shows against them.
    if (c.clip.size.width > 0) {
        list.pushClip(c.clip);
    }
    for (const Quad& q : c.quads) {
        add(list, texture.get(), q);
    }
    // Same condition as the push, to keep the clip stack balanced.
    if (c.clip.size.width > 0) {
        list.popClip();
    }
    auto r = SdlRenderer::offscreen(int(c.output.width), int(c.output.height));
    // Has to come before drawFrame(), which is where the quads are drawn one way or the other.
    r->setSoftwareCopies(copies);
    r->drawFrame(list, {kW, kH});
    // Members of a braced list are evaluated from left to right, so the pixels are read before the
    // counter.
    return {r->readPixels(), r->copiesDrawn()};
}

using fixtures::largestDifference;

// Draws a case three times: with triangles as the reference, with blits allowed for comparison,
// and with blits but no stripes to count those of the case alone.
TEST(SoftCopy, BlitsLandTheRasterisersPixels) {
    for (const Case& c : kCases) {
        // Puts the case's name into the failure messages, which would otherwise show the same line
        // for the whole table.
        SCOPED_TRACE(c.name);
        const Drawn triangles = draw(c, false);
        const Drawn blits = draw(c, true);
        // Without pixels the comparison below would have nothing to compare. This ends the test,
        // not just the case.
        ASSERT_FALSE(triangles.image.rgba.empty());
        const int worst = largestDifference(triangles.image, blits.image);
        // The stripes blit too: what the case itself does is seen without them.
        const std::size_t own = draw(c, true, false).copies;
        // Printed for passing cases too, so an exact match can be told from one that is off by 1.
        std::printf("%-50s largest difference %d, %zu blits\n", c.name, worst, own);
        // One step of 255 is allowed for rounding; a wrong texel in the noise would usually differ
        // by far more.
        EXPECT_LE(worst, 1);
        // Shows that the reference really came from triangles. If blits slipped in here, the
        // comparison would set blits against blits.
        EXPECT_EQ(triangles.copies, 0u);
        EXPECT_EQ(own > 0, c.copied);
    }
}

} // namespace
} // namespace engine
