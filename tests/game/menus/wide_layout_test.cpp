// The wide layout in both orientations: every screen shrinks to 0.8 on the window's long axis and
// pushes its corner buttons out by 130.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "engine/node/layer.h"
#include "game/menus/menus_fixture.h"
#include "game/toolkit/probe_level.h"
#include "menus/level_screen.h"
#include "menus/main_screen.h"
#include "toolkit/loading_screen.h"

namespace {

// One window with the values expected in it. The buttons stand 60 beyond the side edges and 60
// below the top: in landscape 1024 + 60 = 1084 and 768 - 60 = 708, in portrait 768 + 60 = 828 and
// 1024 - 60 = 964.
struct Orientation {
    const char* name;
    engine::Size window;
    engine::Vec2 layerScale;
    engine::Vec2 settingButton; // a level with its setting button on the right
    engine::Vec2 homeButton;
};

const Orientation kOrientations[] = {
    {"landscape", {1024, 768}, {0.8f, 1.0f}, {1084, 708}, {-60, 708}},
    {"portrait", {768, 1024}, {1.0f, 0.8f}, {828, 964}, {-60, 964}},
};

// Holds a function instead of a scene, so that each screen is created only when its turn comes, in
// the running game.
struct Screen {
    const char* name;
    std::function<engine::Ref<engine::Scene>()> make;
    const char* cornerButton; // null: none
};

class WideLayoutTest : public menutest::LaunchedGame, public ::testing::WithParamInterface<Orientation> {
protected:
    // The window has to be chosen before SetUp launches the game. GetParam is static and already
    // set when the fixture is constructed, so it can be used here.
    WideLayoutTest() : LaunchedGame(GetParam().window) {}
};

TEST_P(WideLayoutTest, EveryScreenShrinksOnTheLongAxis) {
    const Orientation& o = GetParam();
    const Screen screens[] = {
        {"title screen", [] { return MainScreen::createScene(); }, nullptr},
        {"level select", [] { return LevelScreen::createScene(); }, "home.png"},
        {"loading scene", [] { return LoadingScreen::createScene(10, true); }, nullptr},
        {"level", [] { return ProbeLevel::createScene(ProbeLevel::bodyLike()); }, "setting_Menu.png"},
    };
    // Guards the rest: without the requested window, the expected positions would mean nothing.
    ASSERT_EQ(engine::Director::instance().winSize(), o.window);
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        enter(s.make());
        const engine::Node* layer = game.scene()->children().front();
        EXPECT_FLOAT_EQ(layer->scaleX(), o.layerScale.x);
        EXPECT_FLOAT_EQ(layer->scaleY(), o.layerScale.y);

        // The black mask hangs from the middle of the layer's bottom edge.
        const engine::Node* mask = nullptr;
        // The mask has no picture to search by, so it is recognised by its type together with its
        // global z order.
        for (const engine::Node* child : layer->children())
            if (dynamic_cast<const engine::LayerColor*>(child) && child->globalZOrder() == 10000)
                mask = child;
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->position(), engine::Vec2(o.window.width * 0.5f, 0));

        if (s.cornerButton) {
            // Wrapped in a string to compare the text; two char pointers would compare addresses.
            const engine::Vec2 expected =
                std::string(s.cornerButton) == "home.png" ? o.homeButton : o.settingButton;
            ASSERT_NE(picture(s.cornerButton), nullptr);
            EXPECT_EQ(picture(s.cornerButton)->position(), expected);
        }
    }
}

// The row's name becomes part of the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(BothOrientations, WideLayoutTest, ::testing::ValuesIn(kOrientations),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
