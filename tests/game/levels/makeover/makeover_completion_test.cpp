// The level is done once every category has had a choice; later choices celebrate again.
#include <algorithm>
#include <vector>

#include "makeover_fixture.h"
#include "toolkit/loading_screen.h"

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
        EXPECT_EQ(setting->numberOfRunningActions(), std::min(1u + more, 2u)) << "older pulses show nothing";
    }
    // Switching category and turning pages are no choices.
    tapCategory(2);
    flipPage();
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 3);
}

// The setting button's pulse: 0.9 and back in 0.6 s, over and over.
TEST_F(MakeoverCompletion, TheSettingButtonPulsesEverySixTenthsOfASecond) {
    chooseInEveryCategory();
    std::vector<int> lowFrames;
    float before = setting->scaleX();
    bool falling = true;
    for (int frame = 0; frame < 4 * 36; ++frame) {
        game->frames(1);
        const float now = setting->scaleX();
        if (falling && now > before) // the frame before was a low point
            lowFrames.push_back(frame - 1);
        falling = now < before || (now == before && falling);
        before = now;
    }
    ASSERT_GE(lowFrames.size(), 3u);
    for (std::size_t i = 1; i < lowFrames.size(); ++i)
        EXPECT_EQ(lowFrames[i] - lowFrames[i - 1], 36) << "0.6 s from one low point to the next";
}

// The level never shows its next button; were it tapped, it would lead to level select
// (loading scene 10), never to this level again.
TEST_F(MakeoverCompletion, TheNextButtonLeadsToLevelSelectThroughLoadingSceneTen) {
    for (Node* child : level->children()) // the level's own button, brought where a finger reaches it
        if (child == next) {
            child->setPosition({900, 300});
            child->setScale(1);
        }
    tap(next);
    game->advance(0.5);
    auto* loading =
        dynamic_cast<LoadingScreen*>(engine::Director::instance().runningScene()->children().front());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->sceneNumber, 10);
    EXPECT_FALSE(loading->secondFlag);
    game->advance(4.0);
    EXPECT_EQ(game->findByClass("LevelScreen").size(), 1u);
}

// A long session: every later choice still celebrates and the button still pulses as before,
// but played-out bursts leave the tree and the pulses that run stay bounded.
TEST_F(MakeoverCompletion, ManyLaterChoicesLeaveNothingBehind) {
    chooseInEveryCategory();
    for (int more = 0; more < 200; ++more) {
        choose(more % 8, (more / 8 + 2) % 8); // never the item chosen last time
        game->advance(0.3 + 0.05 * (more % 5));
    }
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 201);
    EXPECT_LE(setting->numberOfRunningActions(), 2u);
    game->advance(30);
    EXPECT_TRUE(game->findByClass("ParticleSystem").empty()) << "finished bursts stayed in the tree";
    // What the button shows: a pulse between 0.9 and 1.0 every 0.6 s.
    std::vector<float> scales;
    for (int frame = 0; frame < 72; ++frame) {
        game->frames(1);
        scales.push_back(setting->scaleX());
    }
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.9f, 0.006f);
    EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), 1.0f, 0.006f);
    for (std::size_t i = 0; i + 36 < scales.size(); ++i)
        EXPECT_NEAR(scales[i], scales[i + 36], 1e-4f) << i;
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
