// The level is done once every category has had a choice; later choices celebrate again.
#include <algorithm>

#include "makeover_fixture.h"

namespace makeover_test {
namespace {

using MakeoverCompletion = MakeoverLevel;

TEST_F(MakeoverCompletion, SevenCategoriesAreNotEnough) {
    for (int c = 0; c < 7; ++c)
        choose(c, 1);
    choose(0, 2); // a second choice in a done category does not count twice
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 0);
    EXPECT_TRUE(levelChildren("PhaseCompleteParticle.plist").empty());
    EXPECT_EQ(setting->numberOfRunningActions(), 0u);
}

TEST_F(MakeoverCompletion, EightCategoriesFinishTheLevelAndEveryLaterChoiceCelebratesAgain) {
    chooseInEveryCategory();
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1);
    auto bursts = levelChildren("PhaseCompleteParticle.plist");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->position(), (Vec2{512, 768 + 120}));
    EXPECT_EQ(bursts[0]->scaleY(), -1);
    EXPECT_EQ(setting->numberOfRunningActions(), 1u);
    float smallest = 1, largest = 0; // the setting button pulses between 0.9 and 1.0
    for (int frame = 0; frame < 72; ++frame) {
        game->frames(1);
        smallest = std::min(smallest, setting->scaleX());
        largest = std::max(largest, setting->scaleX());
    }
    EXPECT_NEAR(smallest, 0.9f, 0.006f);
    EXPECT_NEAR(largest, 1.0f, 0.006f);

    for (int more = 1; more <= 2; ++more) {
        SCOPED_TRACE(more);
        choose(7, 2 + more);
        EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1 + more);
        EXPECT_EQ(levelChildren("PhaseCompleteParticle.plist").size(), 1u + more);
        EXPECT_EQ(setting->numberOfRunningActions(), 1u + more);
    }
    // Switching category and turning pages are no choices.
    tapCategory(2);
    flipPage();
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 3);
}

TEST_F(MakeoverCompletion, TheFinishedLevelIsLeftThroughTheSettingButton) {
    chooseInEveryCategory();
    tap(setting);
    game->advance(0.5);
    ASSERT_EQ(game->openAlerts().size(), 1u);
    EXPECT_EQ(game->openAlerts()[0].message, "Are You Sure Do you Want To Exit ?");
    game->answerAlert(-1); // "Yes"
    game->advance(4.2);
    EXPECT_EQ(game->findByClass("LevelScreen").size(), 1u);
}

} // namespace
} // namespace makeover_test
