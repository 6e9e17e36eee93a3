// The tool panel: picking from icons inside a panel that has moved, giving tools back on the
// level's own timing, and icons that keep what a finished step set.
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/node/layer.h"
#include "game/menus/menus_fixture.h"
#include "toolkit/scene_helpers.h"
#include "toolkit/tool_panel.h"

namespace {

class ToolPanelTest : public menutest::LaunchedGame {
protected:
    void SetUp() override {
        LaunchedGame::SetUp();
        engine::Ref<engine::Scene> scene = engine::Scene::create();
        engine::Ref<engine::Layer> layer = engine::Layer::create();
        engine::Ref<engine::Layer> bar = engine::Layer::create();
        scene->addChild(layer);
        layer->addChild(bar, 5);
        // An icon at x = 500 in the panel now shows at x = 200, so a lookup that ignored the
        // panel's position would miss it.
        bar->setPosition(-300, 0); // the panel has slid; its icons move with it
        level = layer;
        panel = bar;
        enter(scene);
        for (int i = 0; i < 3; ++i) {
            // The slots are 150 apart, at y = 200, 350 and 500.
            const engine::Vec2 slot{500, 200.0f + 150 * i};
            // The icon belongs to the sliding panel and the hand to the level, so the two
            // positions are in different spaces.
            tools.add(createSprite(panel, "TR_PanelTool1.png", slot, 8, 1.0f, 1.0f),
                      createSprite(level, "TR_UseTool1.png", {0, 0}, 0, 1.0f, 1.0f), slot);
        }
    }
    engine::Vec2 iconOnScreen(std::size_t i) const { return centreOf(tools.panelTool(i)); }

    engine::Node* level = nullptr;
    engine::Node* panel = nullptr;
    // After a tool is given back, its icon starts to fade in at 0.49 s, just before the hand is
    // home at 0.5 s, and is full at 0.49 + 0.2 = 0.69 s.
    ToolPanel tools{{.flyBack = 0.5f, .iconDelay = 0.49f, .iconFade = 0.2f}};
};

TEST_F(ToolPanelTest, HandsWaitParkedAndIconsAreFoundWhereTheyShow) {
    for (std::size_t i = 0; i < tools.size(); ++i)
        EXPECT_EQ(tools.useTool(i)->position(), kParkingPoint);
    // Icon 1 sits at (500, 350) in the panel and is found at (200, 350) on the stage.
    EXPECT_EQ(tools.usableIconAt(iconOnScreen(1)), 1);
    EXPECT_EQ(tools.usableIconAt({500, 350}), -1) << "the slot in the level's space is empty now";
    tools.panelTool(0)->setOpacity(ToolPanel::IconLocked);
    EXPECT_EQ(tools.usableIconAt(iconOnScreen(0)), -1) << "a locked icon is not usable";
}

TEST_F(ToolPanelTest, PickMoveAndGiveBackOnTheLevelsTiming) {
    EXPECT_FALSE(tools.giveBack()) << "nothing in the hand";
    tools.pick(2, {100, 100});
    EXPECT_EQ(tools.selectedTool(), 2);
    EXPECT_EQ(tools.panelTool(2)->opacity(), ToolPanel::IconInHand);
    EXPECT_EQ(tools.useTool(2)->localZOrder(), 10);
    tools.moveHand({120, 140});
    EXPECT_EQ(tools.inHand()->position(), engine::Vec2(120, 140));

    // A five-second move still running when the tool is given back. Unless it is stopped, it would
    // go on pulling the hand away after the flight home.
    tools.inHand()->runAction(engine::actions::moveBy(5.0f, {100, 0}));
    ASSERT_TRUE(tools.giveBack());
    EXPECT_FALSE(tools.holding());
    // Nothing is in the hand any more, so the sprite is reached by its index.
    engine::Sprite* hand = tools.useTool(2);
    // The readings fall at 0.45, 0.55 and 0.75 s: before the hand lands, during the icon's fade,
    // and after it.
    game.advance(0.45);
    EXPECT_NE(hand->position(), kParkingPoint) << "still flying home";
    EXPECT_EQ(tools.panelTool(2)->opacity(), 0) << "the icon waits its delay";
    game.advance(0.1);
    EXPECT_EQ(hand->position(), kParkingPoint) << "its own move was stopped, the way home ends parked";
    EXPECT_GT(tools.panelTool(2)->opacity(), 0);
    EXPECT_LT(tools.panelTool(2)->opacity(), 255) << "fading in";
    game.advance(0.2);
    EXPECT_EQ(tools.panelTool(2)->opacity(), 255);
}

TEST_F(ToolPanelTest, AFinishedStepKeepsItsIconAndAUsedUpToolStaysGone) {
    tools.pick(0, {100, 100});
    tools.giveBack();
    // Must come after giveBack, which sets the fade going; settling the icon has to cancel that as
    // well as set the opacity.
    tools.settleIcon(0, ToolPanel::IconLocked); // the step is over: no fade back
    tools.pick(1, {100, 100});
    tools.useUp();
    EXPECT_FALSE(tools.holding());
    // Checked before any time passes: a used-up tool is parked at once, with no flight home.
    EXPECT_EQ(tools.useTool(1)->position(), kParkingPoint);
    game.advance(1.0);
    EXPECT_EQ(tools.panelTool(0)->opacity(), ToolPanel::IconLocked);
    EXPECT_EQ(tools.panelTool(1)->opacity(), ToolPanel::IconInHand);

    // The argument is an offset from the slot: (500, 350) + (-1000, 0) = (-500, 350). The reset
    // also brings back the icon of the used-up tool.
    tools.resetIcons({-1000, 0});
    EXPECT_EQ(tools.panelTool(1)->opacity(), ToolPanel::IconUsable);
    EXPECT_EQ(tools.panelTool(1)->position(), (engine::Vec2{-500, 350}));
}

TEST_F(ToolPanelTest, ANegativeZOrderDrawsBehindTheParent) {
    engine::Sprite* back = createSprite(level, "CW_Dirt.png", {10, 10}, -10, 1.0f, 1.0f);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->localZOrder(), -10);
    const auto order = engine::drawingOrder(game.scene());
    const auto at = [&](const engine::Node* n) {
        // A node missing from the list gives order.size(), so a sprite that was not drawn cannot
        // pass for one drawn first.
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    EXPECT_LT(at(back), at(level));
}

} // namespace
