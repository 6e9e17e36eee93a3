// Long random sessions on every level and on the menus: taps, drags, a second finger, back keys
// answered with every answer the dialog knows (so levels are left and entered again), and then
// the autoplay player finishes the level. Far longer than the test run may take, so it runs only
// when scripts/soak.sh asks for it (GLIMMOTO_SOAK_EVENTS, the number of random actions per scene;
// each is at least one touch or key event), best on the sanitizer build.
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/node/sprite.h"
#include "game/levels/common/level_monkey.h"
#include "hosts/headless/headless_game.h"
#include "toolkit/level_table.h"

namespace {

using engine::Vec2;

long soakActions() {
    const char* value = std::getenv("GLIMMOTO_SOAK_EVENTS");
    return value ? std::strtol(value, nullptr, 10) : 0;
}

std::vector<std::string> soakedScenes() {
    std::vector<std::string> names;
    for (const LevelRow& row : levelTable())
        names.emplace_back(row.levelClass);
    for (const MenuRow& row : menuTable())
        names.emplace_back(row.sceneClass);
    return names;
}

SceneFactory factoryOf(const std::string& name) {
    if (const LevelRow* row = levelNamed(name))
        return row->create;
    for (const MenuRow& row : menuTable())
        if (name == row.sceneClass)
            return row.create;
    return nullptr;
}

class Soak : public ::testing::TestWithParam<std::string> {
protected:
    // Anywhere half the time, else on something drawn; window pixels.
    Vec2 somewhere(std::mt19937& rng) {
        std::uniform_real_distribution<float> unit(0, 1);
        const engine::Size window = engine::Director::instance().windowSizeInPixels();
        if (unit(rng) < 0.5f)
            return {unit(rng) * window.width, unit(rng) * window.height};
        std::vector<engine::Node*> drawn = game.findAll([](engine::Node* n) {
            return dynamic_cast<engine::Sprite*>(n) && n->isVisible() && n->opacity() > 0;
        });
        if (drawn.empty())
            return {window.width / 2, window.height / 2};
        engine::Node* n = drawn[std::uniform_int_distribution<std::size_t>(0, drawn.size() - 1)(rng)];
        const engine::Size s = n->contentSize();
        return game.designToWindow(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    bool onScene(const std::string& name) const { return !game.findByClass(name).empty(); }

    headless::HeadlessGame game;
};

TEST_P(Soak, LongRandomPlayLeavesTheSceneWorkingAndTheLevelPlayable) {
    const long actions = soakActions();
    if (actions <= 0)
        GTEST_SKIP() << "a soak run: scripts/soak.sh sets GLIMMOTO_SOAK_EVENTS";
    const std::string name = GetParam();
    const SceneFactory create = factoryOf(name);
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(game.launch());
    auto enter = [&] {
        engine::Director::instance().replaceScene(create());
        game.advance(2.5); // listeners are up within 2 s
    };
    enter();
    leveltest::LevelMonkey monkey(game, 7, [this](std::mt19937& rng) { return somewhere(rng); });
    // "Yes" (-1), "No" (-2) and codes the dialog does not know, in turn at random.
    monkey.answerWith([this](std::mt19937& rng) {
        static constexpr int kCodes[] = {-1, -2, 0, 3};
        while (!game.openAlerts().empty())
            game.answerAlert(kCodes[std::uniform_int_distribution<int>(0, 3)(rng)]);
    });
    int reentered = 0;
    for (long done = 0; done < actions; done += 500) {
        monkey.run(500);
        if (!onScene(name)) { // left through the dialog, or routed on: back to the scene under test
            enter();
            ++reentered;
        }
    }
    std::printf("soak %s: %ld random actions, entered again %d times\n", name.c_str(), actions, reentered);
    monkey.answerWith(nullptr);
    monkey.stayInLevel();
    if (levelNamed(name)) {
        if (!onScene(name))
            enter();
        leveltest::expectTheBotFinishes(game, monkey, name, 4.0);
        return;
    }
    // The menus: from here the player goes through level select into the first level and plays it.
    enter();
    const std::string first = levelTable().front().levelClass;
    AutoplayBot bot(
        {[this] { return !game.openAlerts().empty(); }, [this](int code) { game.answerAlert(code); }}, first);
    leveltest::letTheBotFinish(game, bot);
    EXPECT_FALSE(bot.failed()) << bot.status();
    EXPECT_GE(leveltest::effectsPlayed(game, "ViewDone.mp3"), 1) << bot.status();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Soak, ::testing::ValuesIn(soakedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace
