// Culling draws the same picture as drawing everything, within 1/255 per channel, on scenes built
// to tempt it into mistakes; and it does cull where it can.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/node/sprite.h"
#include "engine/render/occlusion.h"
#include "engine/render/pixel_compare.h"
#include "engine/render/sdl/render_texture.h"
#include "engine/render/sdl/sdl_renderer.h"

namespace engine {
namespace {

using fixtures::EngineTest;

// A picture whose every pixel differs from its neighbours, so a wrong mapping shows.
Ref<Texture> pattern(int w, int h, std::uint8_t alpha, const char* name) {
    Image img{w, h, PixelBuffer(std::size_t(w) * std::size_t(h) * 4, 0)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(x * 255 / std::max(1, w - 1));
            p[1] = std::uint8_t(y * 255 / std::max(1, h - 1));
            p[2] = std::uint8_t((x * 7) ^ (y * 13));
            p[3] = alpha;
        }
    }
    return Ref<Texture>(new Texture(name, std::move(img)));
}

// A picture whose edges let through what lies below: `left`, `top`, `right` and `bottom` pixels
// clear, then a half-transparent ring a pixel wide, opaque inside.
Ref<Texture> framed(int w, int h, int left, int top, int right, int bottom, const char* name) {
    Ref<Texture> plain = pattern(w, h, 255, name);
    Image img = plain->image();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x - left, y - top, w - 1 - x - right, h - 1 - y - bottom});
            img.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] = edge < 0    ? 0
                                                                                   : edge == 0 ? 128
                                                                                               : 255;
        }
    }
    return Ref<Texture>(new Texture(name, std::move(img)));
}

Ref<Texture> framed(int w, int h, int border, const char* name) {
    return framed(w, h, border, border, border, border, name);
}

// An opaque picture exactly over output pixels x0..x1 x y0..y1 (rows from the top, 1024 x 768).
void under(Node* root, int x0, int y0, int x1, int y1) {
    Ref<Sprite> s = Sprite::create(pattern(x1 - x0, y1 - y0, 255, "under"));
    s->setPosition({(x0 + x1) / 2.0f, 768 - (y0 + y1) / 2.0f});
    root->addChild(s);
}

// Part of a picture, its texels x0..x1 x y0..y1 (top row 0), drawn at one point a texel with its
// top-left corner on output pixel (left, top).
class PicturePart : public Node {
public:
    static void add(Node* root, Ref<Texture> texture, int x0, int y0, int x1, int y1, int left, int top) {
        Ref<PicturePart> part = makeRef<PicturePart>();
        part->texture_ = std::move(texture);
        part->x0_ = x0;
        part->y0_ = y0;
        part->x1_ = x1;
        part->y1_ = y1;
        part->setContentSize({float(x1 - x0), float(y1 - y0)});
        part->setPosition({float(left), float(768 - top - (y1 - y0))});
        root->addChild(part);
    }
    void draw(DrawList& out, const Affine& world) const override {
        const Size size = texture_->size();
        const float u0 = x0_ / size.width, u1 = x1_ / size.width;
        const float v0 = y0_ / size.height, v1 = y1_ / size.height;
        const Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        out.addQuad(texture_.get(), world, {{0, 0}, contentSize()}, uvs, {255, 255, 255, 255});
    }

private:
    Ref<Texture> texture_;
    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

Sprite* addSprite(Node* parent, Ref<Texture> texture, Vec2 at, float scale = 1, float rotation = 0) {
    Ref<Sprite> s = Sprite::create(std::move(texture));
    s->setPosition(at);
    s->setScale(scale);
    s->setRotation(rotation);
    parent->addChild(s);
    return s.get();
}

using fixtures::largestDifference;

struct Scene {
    const char* name;
    std::function<void(Node* root)> build;
    bool hides; // whether something lies wholly hidden, so culling must skip it
};

const Scene kScenes[] = {
    {"a translucent quad over an opaque one",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         addSprite(root, pattern(600, 400, 128, "glass"), {500, 400});
     },
     false},
    {"an opaque picture at lowered opacity",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         addSprite(root, pattern(600, 400, 255, "card"), {500, 400})->setOpacity(200);
     },
     false},
    {"a rotated opaque quad",
     [](Node* root) {
         addSprite(root, pattern(400, 300, 255, "under"), {512, 384});
         addSprite(root, pattern(700, 600, 255, "turned"), {512, 384}, 1, 30);
     },
     false},
    {"an opaque picture partly over another",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         addSprite(root, pattern(300, 768, 255, "strip"), {150, 384});
     },
     false},
    {"a scaled-down opaque background",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "under"), {512, 384});
         addSprite(root, pattern(100, 100, 255, "beneath"), {400, 300});
         addSprite(root, pattern(1300, 768, 255, "wide"), {400, 300}, 0.5f);
         addSprite(root, pattern(50, 40, 255, "small"), {400, 300}); // hidden below nothing: on top
     },
     true},
    {"flipped pictures",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384})->setFlippedX(true);
         addSprite(root, pattern(80, 80, 255, "beneath"), {200, 300}); // under the half turn
         Sprite* top = addSprite(root, pattern(500, 500, 255, "top"), {700, 300});
         top->setFlippedY(true);
         top->setFlippedX(true);
         addSprite(root, pattern(1024, 768, 255, "half"), {0, 384}, 1, 180); // a half turn is axis-aligned
     },
     true},
    // A 400 x 300 picture at the middle covers pixels 312..712 x 234..534.
    {"pictures below the edges and the middle of a picture with clear edges",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         under(root, 313, 300, 333, 320); // mostly under the clear edge
         under(root, 318, 340, 330, 360); // its left column under the half-transparent ring
         under(root, 500, 236, 520, 250); // under the top edge
         under(root, 462, 334, 562, 434); // under the opaque middle: hidden
         addSprite(root, framed(400, 300, 6, "framed"), {512, 384});
     },
     true},
    {"pictures below a flipped picture with one wide clear edge",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         under(root, 680, 380, 700, 400); // under the wide edge, flipped to the right
         under(root, 500, 510, 520, 530); // under the wide top edge, flipped to the bottom
         under(root, 320, 240, 340, 260); // where the wide edges would be unflipped: hidden
         Sprite* top = addSprite(root, framed(400, 300, 40, 30, 4, 4, "flipped"), {512, 384});
         top->setFlippedX(true);
         top->setFlippedY(true);
     },
     true},
    {"pictures below a scaled-down picture with clear edges",
     [](Node* root) {
         // At half size it covers pixels 412..612 x 309..459, its clear edge three pixels wide.
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         under(root, 413, 350, 420, 360);
         under(root, 500, 455, 510, 462);
         under(root, 480, 350, 540, 420); // hidden
         addSprite(root, framed(400, 300, 6, "framed"), {512, 384}, 0.5f);
     },
     true},
    {"pictures below parts of a picture with clear edges",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         const Ref<Texture> picture = framed(400, 300, 6, "framed");
         under(root, 316, 300, 330, 320); // below the left half's clear edge
         under(root, 490, 300, 512, 320); // below where the left half is cut off: hidden
         under(root, 700, 300, 705, 320); // below a strip of clear edge only
         PicturePart::add(root, picture, 0, 0, 200, 300, 312, 234);
         PicturePart::add(root, picture, 0, 0, 5, 300, 700, 234);
     },
     true},
    {"a picture with clear edges at lowered opacity and added on",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         under(root, 250, 350, 300, 400);
         under(root, 700, 350, 750, 400);
         addSprite(root, framed(300, 300, 6, "faded"), {275, 384})->setOpacity(254);
         addSprite(root, framed(300, 300, 6, "added"), {725, 384})->setBlendMode(BlendMode::Additive);
     },
     false},
    {"a turned picture with clear edges",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         under(root, 500, 370, 520, 390);
         addSprite(root, framed(400, 300, 6, "turned"), {512, 384}, 1, 10);
     },
     false},
    {"pictures below a picture with a wide clear edge turned a quarter",
     [](Node* root) {
         // Turned, it covers pixels 362..662 x 184..584, its wide edge along the top or bottom.
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         under(root, 500, 190, 520, 215);
         under(root, 500, 553, 520, 578);
         under(root, 500, 370, 520, 390); // hidden
         addSprite(root, framed(400, 300, 40, 4, 4, 4, "quarter"), {512, 384}, 1, 90);
     },
     true},
    {"a background below a cover under many small opaque pictures",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "lost bg"), {512, 384});
         addSprite(root, pattern(1024, 768, 255, "cover"), {512, 384});
         // Front-most, so met first, and each in rows and columns of its own: each cuts the background's box
         // in more pieces than the cover behind them needs to hide it whole.
         for (int i = 0; i < 30; ++i) {
             addSprite(root, pattern(20, 20, 255, "dot"), {40.0f + float(i) * 32, 40.0f + float(i) * 23});
         }
     },
     true},
    {"pictures faded out all the way, blended and added on",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         addSprite(root, pattern(600, 400, 200, "gone"), {500, 400})->setOpacity(0);
         Sprite* glow = addSprite(root, pattern(300, 300, 255, "gone glow"), {300, 300});
         glow->setOpacity(0);
         glow->setBlendMode(BlendMode::Additive);
     },
     true},
    {"a picture faded out all the way but drawn without blending",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         Sprite* solid = addSprite(root, pattern(600, 400, 255, "solid"), {400, 300});
         solid->setOpacity(0);
         solid->setBlendMode(BlendMode::None);
     },
     false},
    {"a picture whose clear edges alone lie outside an opaque one",
     [](Node* root) {
         addSprite(root, pattern(1024, 768, 255, "bg"), {512, 384});
         // 800 x 600, all but its middle 500 x 300 clear; the cover hides that middle.
         addSprite(root, framed(800, 600, 150, "mostly clear"), {512, 384});
         addSprite(root, pattern(520, 320, 255, "cover"), {512, 384});
     },
     true},
    {"a picture wholly hidden",
     [](Node* root) {
         addSprite(root, pattern(200, 200, 255, "lost"), {300, 300});
         addSprite(root, pattern(200, 200, 60, "lost glass"), {600, 300});
         addSprite(root, pattern(1024, 768, 255, "cover"), {512, 384});
     },
     true},
};

class Culling : public EngineTest, public ::testing::WithParamInterface<Scene> {};

TEST_P(Culling, DrawsWhatDrawingEverythingDraws) {
    const Scene& s = GetParam();
    Ref<Node> root = Node::create();
    s.build(root.get());
    DrawList list;
    director().collectDrawList(root.get(), list);

    auto all = SdlRenderer::offscreen(1024, 768);
    auto culled = SdlRenderer::offscreen(1024, 768);
    ASSERT_TRUE(all && culled);
    all->setCulling(false);
    all->drawFrame(list, {1024, 768});
    culled->drawFrame(list, {1024, 768});
    EXPECT_LE(largestDifference(all->readPixels(), culled->readPixels()), 1);
    const FrameStats& stats = culled->lastFrameStats();
    EXPECT_EQ(stats.culled > 0, s.hides);
    EXPECT_LE(stats.screens, all->lastFrameStats().screens);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Culling, ::testing::ValuesIn(kScenes), [](const auto& scene) {
    std::string name = scene.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

// A clip limits what an opaque quad hides to the clip itself.
TEST_F(EngineTest, AClippedOpaqueQuadHidesOnlyInsideItsClip) {
    Ref<Texture> bg = pattern(64, 64, 255, "bg"), top = pattern(64, 64, 255, "top");
    DrawList list;
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.addQuad(bg.get(), Affine{}, {0, 0, 1024, 768}, uvs, {255, 255, 255, 255});
    list.addQuad(bg.get(), Affine{}, {150, 150, 100, 100}, uvs, {255, 255, 255, 255}); // inside the clip
    list.addQuad(bg.get(), Affine{}, {350, 150, 100, 100}, uvs, {255, 255, 255, 255}); // partly outside
    list.pushClip({100, 100, 300, 200});
    list.addQuad(top.get(), Affine{}, {0, 0, 1024, 768}, uvs, {255, 255, 255, 255});
    list.popClip();
    auto all = SdlRenderer::offscreen(1024, 768);
    auto culled = SdlRenderer::offscreen(1024, 768);
    all->setCulling(false);
    all->drawFrame(list, {1024, 768});
    culled->drawFrame(list, {1024, 768});
    EXPECT_LE(largestDifference(all->readPixels(), culled->readPixels()), 1);
    EXPECT_EQ(culled->lastFrameStats().culled, 1u);
}

// Render-to-texture targets cull too, and give what an unculled target draws.
TEST_F(EngineTest, ARenderTextureTargetDrawsWhatDrawingEverythingDraws) {
    for (const Scene& s : kScenes) {
        SCOPED_TRACE(s.name);
        Ref<Node> root = Node::create();
        s.build(root.get());
        Ref<RenderTexture> target = RenderTexture::create(1024, 768);
        ASSERT_TRUE(target);
        target->render(root.get());
        DrawList list;
        director().collectDrawList(root.get(), list);
        auto all = SdlRenderer::offscreen(1024, 768);
        all->setCulling(false);
        all->drawFrame(list, director().winSize());
        EXPECT_LE(largestDifference(all->readPixels(), target->image()), 1);
    }
}

TEST(Occlusion, HidesOnlyWholePixelsItIsSureOf) {
    Occlusion o;
    o.addOpaque({10.4f, 10.6f, 50.5f, 40.2f}); // paints whole pixels 11..49 x 11..39
    EXPECT_TRUE(o.hides({11, 11, 50, 40}));
    EXPECT_FALSE(o.hides({10.5f, 11, 50, 40}));
    EXPECT_FALSE(o.hides({11, 11, 50, 40.5f}));
    o.addOpaque({50, 0, 100, 100});
    EXPECT_TRUE(o.hides({20, 20, 80, 30})); // across both
    const auto shown = [](const std::vector<PixelRect>& parts) {
        float sum = 0;
        for (const PixelRect& p : parts) {
            sum += p.area();
        }
        return sum;
    };
    std::vector<PixelRect> parts{{0, 0, 100, 100}};
    o.cut(parts, 8);
    EXPECT_FLOAT_EQ(shown(parts), 100 * 100 - 39 * 29 - 50 * 100);
    // Too few parts allowed for the smaller hole: only the larger one is cut out.
    parts.assign(1, {0, 0, 100, 100});
    o.cut(parts, 1);
    EXPECT_EQ(parts.size(), 1u);
    EXPECT_FLOAT_EQ(shown(parts), 100 * 100 - 50 * 100);
}

} // namespace
} // namespace engine
