// Random taps, back keys and dialogs at any time, and a pack with a picture missing: the level
// survives them and can still be finished.
#include <filesystem>
#include <random>

#include "makeover_fixture.h"

namespace makeover_test {
namespace {

namespace fs = std::filesystem;

class MakeoverMonkey : public MakeoverLevel, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    // Half the time anywhere on screen, else near something a player would aim at.
    Vec2 somewhere() {
        std::uniform_real_distribution<float> unit(0, 1);
        if (unit(rng) < 0.5f)
            return {unit(rng) * 1024, unit(rng) * 768};
        std::vector<const Node*> aims{arrowDown, arrowUp, setting};
        aims.insert(aims.end(), buttons.begin(), buttons.end());
        for (const auto& category : thumbs)
            aims.insert(aims.end(), category.begin(), category.end());
        const engine::Rect box =
            aims[std::uniform_int_distribution<std::size_t>(0, aims.size() - 1)(rng)]->worldBoundingBox();
        std::normal_distribution<float> jitter(0, 20);
        return Vec2{box.midX(), box.midY()} + Vec2{jitter(rng), jitter(rng)};
    }
    void stayInLevel() {
        while (!game->openAlerts().empty())
            game->answerAlert(-2); // "No"
    }
    void monkey(int actions) {
        std::uniform_int_distribution<int> kind(0, 99);
        for (int i = 0; i < actions; ++i) {
            const int k = kind(rng);
            const Vec2 p = game->designToWindow(somewhere());
            if (k < 70) {
                game->tap(p);
            } else if (k < 85) { // a second finger lands while the first is down
                game->touchDown(0, p);
                game->frames(1);
                game->tap(game->designToWindow(somewhere()), 1);
                game->touchCancel(0, p);
            } else if (k < 88) {
                game->backKey();
            } else {
                game->advance(std::uniform_real_distribution<double>(0, 1.5)(rng));
            }
            game->frames(std::uniform_int_distribution<int>(0, 3)(rng));
            stayInLevel();
        }
    }
    // What must hold whatever was tapped: one shown category, one current item per category at
    // most, and every category on one whole page.
    void expectConsistent() {
        int shown = -1;
        for (int c = 0; c < 8; ++c) {
            if (buttons[c]->color() == kGrey) {
                EXPECT_EQ(shown, -1) << "two categories shown";
                shown = c;
            }
        }
        ASSERT_NE(shown, -1);
        for (int c = 0; c < 8; ++c) {
            SCOPED_TRACE(c);
            int current = 0;
            const bool second = onSecondPage(c);
            for (int j = 0; j < kItemCounts[c]; ++j) {
                const Node* t = thumbs[c][j];
                current += t->color() == kGrey ? 1 : 0;
                EXPECT_EQ(t->opacity(), c == shown ? 255 : 0);
                EXPECT_EQ(t->scaleX(), (j >= 5) == second ? 1 : 0);
            }
            EXPECT_LE(current, 1);
        }
    }

    std::mt19937 rng{GetParam()};
};

TEST_P(MakeoverMonkey, RandomTapsLeaveTheLevelPlayableToItsEnd) {
    monkey(2500);
    game->advance(1.5);
    stayInLevel();
    ASSERT_EQ(game->findByClass("Car_Makeover").size(), 1u) << "still in the level";
    expectConsistent();

    // A new item in every category finishes it (again, if the monkey did already).
    for (int c = 0; c < 8; ++c) {
        int j = 0;
        while (thumbs[c][j]->color() == kGrey)
            ++j;
        const int done = effectsPlayed("ViewDone.mp3");
        choose(c, j);
        ASSERT_EQ(pictureOf(carItems[c]),
                  "CV_UseItem_" + std::to_string(c + 1) + "_" + std::to_string(j + 1) + ".png");
        if (c == 7) {
            EXPECT_EQ(effectsPlayed("ViewDone.mp3"), done + 1);
        }
    }
    expectConsistent();
}

INSTANTIATE_TEST_SUITE_P(Seeds, MakeoverMonkey, ::testing::Values(1u, 2u, 3u));

class MakeoverMissingPicture : public MakeoverLevel {
protected:
    void SetUp() override {} // each test starts the level on its own pack
};

// A pack without one category's first thumbnail: its button shows nothing, the rest works.
TEST_F(MakeoverMissingPicture, EmptyThumbnailIsLeftUnscaledAndSaidSo) {
    const fs::path pack = fs::temp_directory_path() / ("makeover-pack-" + std::to_string(::getpid()));
    fs::create_directories(pack);
    for (const auto& entry : fs::directory_iterator(GLIMMOTO_TEST_ASSETS))
        if (entry.path().filename() != "CV_Thumb_3_1.png")
            fs::create_symlink(entry.path(), pack / entry.path().filename());

    headless::HeadlessGame::Options options;
    options.assetsDir = pack.string();
    start(options);
    Node* picture = buttons[2]->children().at(0);
    EXPECT_EQ(picture->contentSize().width, 0);
    EXPECT_EQ(picture->scaleX(), 1);
    int said = 0;
    for (const auto& e : game->events("log"))
        said += e.str("text").value_or("").find("CV_Thumb_3_1.png") != std::string::npos ? 1 : 0;
    EXPECT_GE(said, 2) << "the missing picture and the unscaled button are both logged";

    chooseInEveryCategory();
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1);
    game.reset();
    fs::remove_all(pack);
}

} // namespace
} // namespace makeover_test
