// The three touch rules: page arrows, category buttons, thumbnails.
#include <algorithm>

#include "makeover_fixture.h"

namespace makeover_test {
namespace {

using MakeoverTouch = MakeoverLevel;

TEST_F(MakeoverTouch, TouchesBeforeTwoSecondsDoNothing) {
    // A new level that is only 1.5 s old hears nothing.
    engine::Director::instance().replaceScene(Car_Makeover::createScene());
    game->frames(1);
    level = game->findByClass("Car_Makeover").front();
    collectNodes();
    game->advance(1.5);
    tapCategory(3);
    flipPage();
    EXPECT_EQ(buttons[3]->color(), kWhite);
    EXPECT_EQ(thumbs[0][0]->scaleX(), 1);
}

TEST_F(MakeoverTouch, EitherArrowTurnsTheShownCategoryToItsOtherPage) {
    for (bool down : {true, false, true}) {
        SCOPED_TRACE(down);
        const bool wasSecond = onSecondPage(0);
        const int taps = effectsPlayed("TapButton.mp3");
        const Node* arrow = down ? arrowDown : arrowUp;
        tap(arrow);
        EXPECT_EQ(effectsPlayed("TapButton.mp3"), taps + 1);
        EXPECT_GT(arrow->numberOfRunningActions(), 0u) << "the arrow pops";
        for (int j = 0; j < 9; ++j)
            EXPECT_EQ(thumbs[0][j]->scaleX(), (j < 5) == wasSecond ? 1 : 0) << j;
        game->advance(0.4);
        EXPECT_FLOAT_EQ(arrow->scaleX(), 1);
        EXPECT_EQ(arrow->numberOfRunningActions(), 0u);
    }
    for (int c = 1; c < 8; ++c)
        EXPECT_FALSE(onSecondPage(c)) << "only the shown category turns";
}

// The arrow's pop: down to 0.9 over 0.2 s, back to full size over the next 0.2 s.
TEST_F(MakeoverTouch, APageArrowPopsToNineTenthsInAFifthOfASecond) {
    tap(arrowDown); // two frames: the pop began in the first and has run one
    std::vector<float> scales{arrowDown->scaleX()};
    for (int f = 0; f < 24; ++f) {
        game->frames(1);
        scales.push_back(arrowDown->scaleX());
    }
    const auto lowest = std::min_element(scales.begin(), scales.end());
    EXPECT_NEAR(*lowest, 0.9f, 1e-4f);
    EXPECT_EQ(lowest - scales.begin(), 11) << "0.9 on the twelfth frame of the pop, at 0.2 s";
    EXPECT_FLOAT_EQ(scales[23], 1.0f) << "back at 0.4 s";
    EXPECT_LT(scales[22], 1.0f);
}

TEST_F(MakeoverTouch, DecalCategoriesHoldThreeItemsOnTheirSecondPage) {
    for (int c : {5, 6}) {
        SCOPED_TRACE(c);
        tapCategory(c);
        flipPage();
        int shown = 0;
        for (const Node* t : thumbs[c])
            shown += t->scaleX() == 1 ? 1 : 0;
        EXPECT_EQ(shown, 3);
        // The two empty rows choose nothing.
        for (int row : {3, 4})
            tapWorld(rowOf(row));
        EXPECT_EQ(carItems[c]->opacity(), 0);
        tapWorld(rowOf(7));
        EXPECT_EQ(pictureOf(carItems[c]), "CV_UseItem_" + std::to_string(c + 1) + "_8.png");
        EXPECT_EQ(carItems[c]->opacity(), 255);
    }
}

TEST_F(MakeoverTouch, CategoryButtonShowsItsItemsAndGreysItself) {
    const int taps = effectsPlayed("TapItem.mp3");
    tapCategory(3);
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), taps + 1);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(buttons[c]->color(), c == 3 ? kGrey : kWhite);
        for (const Node* t : thumbs[c])
            EXPECT_EQ(t->opacity(), c == 3 ? 255 : 0);
    }
    // The shown category's own button does nothing, not even a sound.
    tapCategory(3);
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), taps + 1);
}

TEST_F(MakeoverTouch, ACategoryComesBackOnThePageItWasLeftOn) {
    flipPage();
    tapCategory(2);
    EXPECT_FALSE(onSecondPage(2));
    tapCategory(0);
    EXPECT_TRUE(onSecondPage(0));
    EXPECT_EQ(thumbs[0][5]->opacity(), 255);
    tapWorld(rowOf(5));
    EXPECT_EQ(pictureOf(carItems[0]), "CV_UseItem_1_6.png");
}

// The item the car wears already cannot be chosen again; in the decal categories nothing is worn.
TEST_F(MakeoverTouch, FirstThumbnailIsChoosableOnlyWhereTheCarStartsWithout) {
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        const bool worn = c != 5 && c != 6;
        tapCategory(c);
        const int sparkles = sparklesPlayed();
        tapWorld(rowOf(0));
        EXPECT_EQ(sparklesPlayed(), sparkles + (worn ? 0 : 1));
        EXPECT_EQ(carItems[c]->opacity(), 255);
        EXPECT_EQ(thumbs[c][0]->color(), kGrey);
    }
    // Once another item is chosen, item 1 can be had back.
    choose(0, 2);
    EXPECT_EQ(thumbs[0][0]->color(), kWhite);
    tapWorld(rowOf(0));
    EXPECT_EQ(pictureOf(carItems[0]), "CV_UseItem_1_1.png");
}

TEST_F(MakeoverTouch, ItemsSixToNineWaitBehindThePageArrow) {
    // Their row on the first page belongs to items 1 to 4.
    tapCategory(5);
    tapWorld(rowOf(6));
    EXPECT_EQ(pictureOf(carItems[5]), "CV_UseItem_6_2.png");
    for (int j = 5; j < 8; ++j) {
        SCOPED_TRACE(j);
        choose(5, j);
        EXPECT_EQ(pictureOf(carItems[5]), "CV_UseItem_6_" + std::to_string(j + 1) + ".png");
    }
}

// A thumbnail of the hidden page shrinks to its centre, the centre of the shown one in its row:
// it must not take that tap.
TEST_F(MakeoverTouch, HiddenPageThumbnailNeverStealsATapFromTheShownOne) {
    tapCategory(5);
    flipPage();
    tapWorld(rowOf(5)); // item 1 sits shrunk at this very point and comes first in the list
    EXPECT_EQ(pictureOf(carItems[5]), "CV_UseItem_6_6.png");
    EXPECT_EQ(thumbs[5][5]->color(), kGrey);
    EXPECT_EQ(thumbs[5][0]->color(), kWhite);
}

TEST_F(MakeoverTouch, ChoosingPutsTheItemOnTheCarWithASparkle) {
    tapCategory(1);
    const int sparkles = sparklesPlayed();
    const int taps = effectsPlayed("TapItem.mp3");
    tapWorld(rowOf(3));
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), taps + 1);
    EXPECT_EQ(sparklesPlayed(), sparkles + 1);
    EXPECT_EQ(pictureOf(carItems[1]), "CV_UseItem_2_4.png");
    for (int j = 0; j < 9; ++j)
        EXPECT_EQ(thumbs[1][j]->color(), j == 3 ? kGrey : kWhite) << j;
    const auto bursts = levelChildren("ToolCompleteParticle.plist");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->position(), carItems[1]->position());
    EXPECT_EQ(bursts[0]->localZOrder(), 1000);
    // The chosen one is now the current one.
    tapWorld(rowOf(3));
    EXPECT_EQ(sparklesPlayed(), sparkles + 1);
}

TEST_F(MakeoverTouch, WheelChoiceChangesBothWheels) {
    choose(4, 7);
    EXPECT_EQ(pictureOf(carItems[4]), "CV_UseItem_5_8.png");
    EXPECT_EQ(pictureOf(carItems[8]), "CV_UseItem_5_8.png");
    EXPECT_EQ(levelChildren("ToolCompleteParticle.plist").size(), 1u) << "one burst, at the front wheel";
    EXPECT_EQ(levelChildren("ToolCompleteParticle.plist")[0]->position(), carItems[4]->position());
}

TEST_F(MakeoverTouch, TapsWhileTheSettingButtonLocksTheLevelDoNothing) {
    game->backKey();
    game->frames(1);
    ASSERT_EQ(setting->opacity(), 254);
    tapCategory(2);
    EXPECT_EQ(buttons[2]->color(), kWhite);
    game->advance(1.0);
    while (!game->openAlerts().empty())
        game->answerAlert(-2); // "No"
    tapCategory(2);
    EXPECT_EQ(buttons[2]->color(), kGrey);
}

TEST_F(MakeoverTouch, TapsAnywhereElseChangeNothing) {
    const std::string before = game->dumpJson(level);
    for (Vec2 p : {Vec2{512, 384}, Vec2{700, 100}, Vec2{5, 5}, Vec2{1000, 400}})
        tapWorld(p);
    EXPECT_EQ(game->dumpJson(level), before);
}

} // namespace
} // namespace makeover_test
