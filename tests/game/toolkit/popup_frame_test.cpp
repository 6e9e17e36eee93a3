// The popups' entry and exit: the dimmer, the card, the touch gate and the hand-over to the hub.
#include <gtest/gtest.h>

#include "game/menus/menus_fixture.h"
#include "game/toolkit/probe_level.h"

namespace {

class PopupFrameTest : public menutest::LaunchedGame {
protected:
    // A level (a hub or not) with its listeners on, and a popup over it at z-order 150.
    template <class Level> Level* openWithPopup() {
        enter(Level::createScene(ProbeLevel::bodyLike()));
        auto* level = top<Level>();
        // Gets the level past its two-second start first; the popup's own times count from when it
        // is added below.
        game.advance(2.1);
        popup = ProbePopup::create();
        level->addChild(popup, 150);
        return level;
    }
    void tapPlayArea() { tapAt({512, 300}); }
    // The popup may be asked this after its removal because the Ref below still holds it.
    bool popupInTree() const { return popup->parent() != nullptr; }

    engine::Ref<ProbePopup> popup; // keeps the object alive to look at after it has gone
};

TEST_F(PopupFrameTest, SlidesInAndKeepsEveryTouchFromTheLevel) {
    ProbeLevel* level = openWithPopup<ProbeLevel>();
    ASSERT_NE(popup->card(), nullptr);
    EXPECT_EQ(popup->card()->pictureFile(), "EV_Popup.png");
    // The card starts 2 × 768 = 1536 below the stage's bottom edge, out of sight, and rises to the
    // centre.
    EXPECT_EQ(popup->card()->position(), engine::Vec2(512, -1536));
    EXPECT_EQ(popup->shade()->opacity(), 0);

    tapPlayArea();
    tapAt(centreOf(picture("setting_Menu.png"))); // not even the setting button is reachable
    EXPECT_EQ(popup->began, 0) << "the dimmer is still fading in";
    // Two taps give two ends and no begins. The fade holds back the begin alone, so a popup must
    // not take an end as proof that its begin was heard.
    EXPECT_EQ(popup->ended, 2);
    EXPECT_EQ(level->began, 0);

    game.advance(2.0);
    EXPECT_EQ(popup->card()->position(), engine::Vec2(512, 384));
    EXPECT_EQ(popup->shade()->opacity(), 150);
    tapPlayArea();
    EXPECT_EQ(popup->began, 1);

    // Taking the popup out of the tree, without closing it, is enough to let touches through to
    // the level again.
    popup->removeFromParent();
    tapPlayArea();
    EXPECT_EQ(level->began, 1);
}

TEST_F(PopupFrameTest, AHoldOnTheDimmerKeepsNewTouchesOut) {
    openWithPopup<ProbeLevel>();
    // Waits out the dimmer's fade-in, so that the hold is the one thing left that can stop a
    // touch.
    game.advance(2.1);
    // The taps come at 0, 0.3 and 0.6 s: two inside the half second and one after it.
    popup->hold(0.5f);
    tapPlayArea();
    game.advance(0.3);
    tapPlayArea();
    EXPECT_EQ(popup->began, 0);
    game.advance(0.3);
    tapPlayArea();
    EXPECT_EQ(popup->began, 1);
}

TEST_F(PopupFrameTest, CloseHandsTheStepToTheHubAfterTheDimmerThenRemovesItself) {
    ProbeHub* hub = openWithPopup<ProbeHub>();
    game.advance(2.1);
    // Step 8, a 3.0 s dimmer fade and a 1.0 s wait for the card. The readings fall at 0.9 s (card
    // still up), 2.1 s (card down) and 3.1 s (step handed over).
    popup->close(8, 3.0f, 1.0f);

    game.advance(0.9);
    EXPECT_EQ(popup->card()->position(), engine::Vec2(512, 384)) << "the card waits its delay";
    tapPlayArea();
    EXPECT_EQ(popup->began, 0) << "no touch while the dimmer fades out";
    game.advance(1.2);
    EXPECT_NEAR(popup->card()->position().y, -1536, 0.1) << "the card has sunk";
    EXPECT_TRUE(popupInTree());
    // The card is already gone here, yet the step waits for the dimmer, which is what decides when
    // the popup is finished.
    EXPECT_TRUE(hub->steps.empty());

    game.advance(1.0);
    EXPECT_EQ(hub->steps, std::vector<int>{8});
    EXPECT_FALSE(popupInTree());
    EXPECT_EQ(popup->shade()->opacity(), 0);

    tapPlayArea();
    EXPECT_EQ(hub->began, 1) << "the hub hears touches again";
}

TEST_F(PopupFrameTest, ClosesOnceWhenFinishedTwice) {
    ProbeHub* hub = openWithPopup<ProbeHub>();
    game.advance(2.1);
    popup->close(7, 2.0f, 0.0f);
    // Both calls run their fade out before the check, so a second hand-over would show as {7, 7}.
    popup->close(7, 2.0f, 0.0f);
    game.advance(2.1);
    EXPECT_EQ(hub->steps, std::vector<int>{7});
    EXPECT_FALSE(popupInTree());
}

TEST_F(PopupFrameTest, APopupWhoseParentIsNoHubStillRemovesItself) {
    ProbeLevel* level = openWithPopup<ProbeLevel>();
    game.advance(2.1);
    // ProbeLevel is not a PanelHub, so nobody takes step 7. Removal and the return of touches must
    // not depend on finding a hub.
    popup->close(7, 2.0f, 0.0f);
    game.advance(2.1);
    EXPECT_FALSE(popupInTree());
    tapPlayArea();
    EXPECT_EQ(level->began, 1);
}

} // namespace
