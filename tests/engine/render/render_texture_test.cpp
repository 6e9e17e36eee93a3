/*
 * Renders scenes into a picture with RenderTexture and checks chosen pixels, the saved PNG and the
 * notice an observer gets of a written file. The fixture gives the director one temporary
 * directory for assets and another for output, so a test that needs pictures writes them first,
 * then builds nodes from their names, renders `scene` and reads image(). Points are looked up in
 * design coordinates, with y growing upwards.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/node/layer.h"
#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sdl/render_texture.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/render/test_assets.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/scroll_view.h"

namespace engine::fixtures {
namespace {

// Rows are stored from the top, so y is flipped: design (10, 10) is row 757, byte (757 * 1024 +
// 10) * 4. The 767 ties this to a picture 768 rows high, and the point must lie inside it, as the
// index is not checked.
Color4 pixelAt(const Image& img, Vec2 design) { // design points of a 1024 x 768 capture
    const int x = int(design.x), y = 767 - int(design.y);
    const std::size_t i = (std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

struct FileSpy : DirectorObserver {
    void fileWritten(const std::string& path, std::uintmax_t bytes) override {
        files.emplace_back(path, bytes);
    }
    std::vector<std::pair<std::string, std::uintmax_t>> files;
};

class RenderTextureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The second root is where the label's DejaVuSans.ttf is looked up; the first holds the
        // pictures the tests write themselves.
        director().filePaths().setAssetRoots({assets.path(), "/usr/share/fonts/truetype/dejavu"});
        director().filePaths().setWritableDirectory(writable.path());
        director().setObserver(&spy);
    }
    void TearDown() override {
        // The spy is a member of the fixture and the director was given its address, so it is
        // taken out before the base tears down.
        director().setObserver(nullptr);
        EngineTest::TearDown();
    }
    TempDir assets, writable;
    FileSpy spy;
};

TEST_F(RenderTextureTest, SavesTheRenderedSceneIntoTheWritableDirectory) {
    scene->addChild(LayerColor::create({20, 40, 200, 255}));
    Ref<RenderTexture> rt = RenderTexture::create(1024, 768);
    // Moving the node must not move what is drawn into it: shifted by (512, 384), the layer would
    // miss the point (10, 10).
    rt->setPosition({512, 384});
    rt->render(scene);
    EXPECT_EQ(pixelAt(rt->image(), {10, 10}), (Color4{20, 40, 200, 255}));

    ASSERT_TRUE(rt->saveToFile("HomeScreen.png"));
    const std::string path = writable.file("HomeScreen.png");
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(spy.files.size(), 1u);
    // The notice carries the name as the caller gave it, not the full path.
    EXPECT_EQ(spy.files[0].first, "HomeScreen.png");
    EXPECT_EQ(spy.files[0].second, std::filesystem::file_size(path));
    Image back;
    ASSERT_TRUE(loadImage(path, back));
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.rgba, rt->image().rgba);
}

TEST_F(RenderTextureTest, KeepsTheRootsOwnTransformAndAnEmptyAreaTransparent) {
    Ref<LayerColor> half = LayerColor::create({255, 0, 0, 255}, 512, 768);
    scene->addChild(half);
    scene->setScale(1.0f, 0.5f); // a scene scales about its top edge
    Ref<RenderTexture> rt = RenderTexture::create(1024, 768);
    rt->render(scene);
    // Halved about the top, the layer covers x 0..512 and y 384..768: (100, 700) is inside, (100,
    // 100) below it and (900, 700) to its right.
    EXPECT_EQ(pixelAt(rt->image(), {100, 700}), (Color4{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(rt->image(), {100, 100}).a, 0);
    EXPECT_EQ(pixelAt(rt->image(), {900, 700}).a, 0);
}

TEST_F(RenderTextureTest, AFileThatCannotBeWrittenIsReportedNotAnnounced) {
    Ref<RenderTexture> rt = RenderTexture::create(64, 64);
    rt->render(scene);
    // Capturing starts after the render, so the one line counted comes from the failed save.
    LogCapture log;
    EXPECT_FALSE(rt->saveToFile("missing-dir/shot.png"));
    EXPECT_TRUE(spy.files.empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

// The screenshot of a scene with every service drawn; written into the build folder for a look.
TEST_F(RenderTextureTest, ScreenshotOfEveryServiceInOneScene) {
    ASSERT_TRUE(writePng(assets.file("car.png"), 128, 128, [](int x, int y) {
        if (y < 24)
            return Color4{255, 255, 255, 255}; // a roof, so the turn shows
        const int dx = x - 64, dy = y - 64;
        return dx * dx + dy * dy < 60 * 60 ? Color4{230, 60, 40, 255} : Color4{0, 0, 0, 0};
    }));
    ASSERT_TRUE(writeSolidPng(assets.file("bar.png"), 200, 40, {60, 200, 90, 255}));
    // Alpha falls with the squared distance from the centre: 255 there, 191 at 8 pixels, 0 from 16
    // on.
    ASSERT_TRUE(writePng(assets.file("spark.png"), 32, 32, [](int x, int y) {
        const int dx = x - 16, dy = y - 16, d = dx * dx + dy * dy;
        return Color4{255, 255, 255, std::uint8_t(d < 256 ? 255 - d : 0)};
    }));
    ASSERT_TRUE(writePng(assets.file("strip.png"), 250, 680, [](int, int y) {
        return (y / 40) % 2 ? Color4{250, 220, 60, 255} : Color4{60, 120, 250, 255};
    }));
    writeFile(assets.file("sparkle.plist"),
              "<plist><dict><key>maxParticles</key><integer>150</integer>"
              "<key>particleLifespan</key><real>1.2</real><key>angle</key><real>90</real>"
              "<key>angleVariance</key><real>180</real><key>speed</key><real>90</real>"
              "<key>startParticleSize</key><real>28</real><key>finishParticleSize</key><real>6</real>"
              "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.9</real>"
              "<key>startColorBlue</key><real>0.3</real><key>startColorAlpha</key><real>1</real>"
              "<key>finishColorAlpha</key><real>0</real><key>blendFuncDestination</key><integer>1</integer>"
              "<key>textureFileName</key><string>spark.png</string></dict></plist>");

    scene->addChild(LayerColor::create({40, 40, 60, 255}));
    // Only the first car is upright and opaque, so its centre can be checked for the exact disc
    // colour; the others are turned 30 and 60 degrees at opacity 195 and 135.
    for (int i = 0; i < 3; ++i) {
        Ref<Sprite> car = Sprite::create("car.png");
        car->setAnchorPoint({0.5f, 0.5f});
        car->setPosition({150.0f + 160 * i, 600});
        car->setRotation(30.0f * i);
        car->setOpacity(std::uint8_t(255 - 60 * i));
        scene->addChild(car);
    }
    Ref<Label> label = Label::create("Glimmoto 15", "DejaVuSans.ttf", 60, TextAlign::Left);
    label->setPosition({260, 420});
    scene->addChild(label);
    Ref<ProgressTimer> bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(60);
    bar->setPosition({200, 250}); // content 100..300 x 230..270; 60 % shows 100..220
    scene->addChild(bar);
    Ref<ParticleSystem> sparkle = ParticleSystem::create("sparkle.plist");
    sparkle->setPosition({800, 550});
    scene->addChild(sparkle);
    Ref<ScrollView> window = ScrollView::create({250, 300});
    window->setPosition({600, 60});
    window->container()->addChild(Sprite::create("strip.png"));
    window->container()->children()[0]->setAnchorPoint({0, 0});
    window->setContentSize({250, 680});
    // The strip now spans y -140..540 on screen while the window shows 60..360, so it runs past
    // both ends and the two clipping checks below have something to cut.
    window->setContentOffset({0, -200});
    scene->addChild(window);
    // Particles appear over time; these frames let enough build up for the count check.
    frames(40);

    Ref<RenderTexture> rt = RenderTexture::create(1024, 768);
    rt->render(scene);
    const Image& img = rt->image();
    const Color4 bg{40, 40, 60, 255};
    EXPECT_EQ(pixelAt(img, {150, 600}), (Color4{230, 60, 40, 255}));
    EXPECT_EQ(pixelAt(img, {200, 250}), (Color4{60, 200, 90, 255}));
    EXPECT_EQ(pixelAt(img, {260, 250}), bg) << "past 60 % the bar is empty";
    EXPECT_NE(pixelAt(img, {700, 200}), bg) << "inside the scroll window";
    EXPECT_EQ(pixelAt(img, {700, 380}), bg) << "the strip is clipped above the window";
    EXPECT_EQ(pixelAt(img, {700, 40}), bg) << "and below it";
    EXPECT_GT(sparkle->particleCount(), 20u);

    const std::string dir = std::string(GLIMMOTO_BINARY_DIR) + "/screenshots";
    // A missing directory makes savePng fail, so it is made first; one already there is no error.
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(savePng(img, dir + "/engine_services.png"));
}

} // namespace
} // namespace engine::fixtures
