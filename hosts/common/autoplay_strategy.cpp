/*
 * Joins the level table to the strategy factories by class name, and holds the two plans that
 * levels share: using a tool and finishing. Both plans only queue steps on the Player, which runs
 * them in later frames, so the player and the strategy captured by those steps must outlive them.
 */
#include "hosts/common/autoplay_strategy.h"

#include <string_view>

#include "hosts/common/autoplay_eyes.h"

namespace autoplay {

// One line per level: its factory, defined in the level's own autoplay_<level>.cpp.
std::unique_ptr<LevelStrategy> makeTyreStrategy();
std::unique_ptr<LevelStrategy> makeBodyStrategy();
std::unique_ptr<LevelStrategy> makeEngineStrategy();
std::unique_ptr<LevelStrategy> makeWashStrategy();
std::unique_ptr<LevelStrategy> makeMakeoverStrategy();

namespace {

using Factory = std::unique_ptr<LevelStrategy> (*)();

struct StrategyFactory {
    const char* levelClass; // the level's row in the level table
    Factory make;
};

constexpr StrategyFactory kStrategies[] = {
    {"TyreRepair", makeTyreStrategy},       {"CarRepairLevel3", makeBodyStrategy},
    {"EngineView", makeEngineStrategy},     {"CarWashLevel2", makeWashStrategy},
    {"Car_Makeover", makeMakeoverStrategy},
};

} // namespace

void LevelStrategy::finishWhen(Player& player, std::function<bool()> finished) {
    player.waitUntil(std::move(finished), 3.0, "the phase-complete burst");
    player.then([this, &player] {
        done();
        player.enter("level complete");
    });
}

void LevelStrategy::useTool(Player& player, ToolUse use) {
    player.setStatus("using " + use.name);
    // Copied out because the press step still needs the icon after `use` has been moved into the
    // later step.
    const engine::Node* icon = use.icon;
    player.press([icon] { return centre(icon); });
    player.waitFor(2.0 / 60);
    player.then([&player, use = std::move(use)] {
        const std::vector<Stroke> strokes = use.aim();
        // The finger is already down here, so it is lifted by hand. Misses add up across tries:
        // ten are forgiven and the eleventh fails the player.
        if (strokes.empty()) {
            player.touch(engine::TouchPhase::Ended, player.finger());
            if (player.missedTooOften())
                player.fail("nothing shows where to use " + use.name);
            player.waitFor(use.retry);
            return;
        }
        for (const Stroke& stroke : strokes)
            player.dragTo(stroke.to, stroke.pointsPerFrame);
        // The negative value marks a step that has not run yet; the first run stores the time, so
        // the half second counts from the end of the drags, not from the press.
        player.add([&player, use, arrived = -1.0]() mutable {
            if (arrived < 0)
                arrived = player.now();
            // Checked before the timeout, so a late success still counts. Waits planned by
            // `afterwards` go in ahead of the release, which keeps the finger down through them.
            if (use.took()) {
                use.afterwards();
                return true;
            }
            if (player.now() - arrived > 0.5) {
                if (player.missedTooOften())
                    player.fail("the tool never took: " + use.name);
                return true;
            }
            return false;
        });
        player.release();
        player.waitFor(use.rest);
    });
}

std::vector<std::unique_ptr<LevelStrategy>> makeStrategies() {
    std::vector<std::unique_ptr<LevelStrategy>> all;
    // The table is the outer loop, so its order decides the result, not that of kStrategies. Each
    // strategy keeps the address of its row, which must therefore stay valid as long as the
    // strategy is used.
    for (const LevelRow& level : levelTable()) {
        for (const StrategyFactory& entry : kStrategies) {
            if (std::string_view(entry.levelClass) != level.levelClass)
                continue;
            if (std::unique_ptr<LevelStrategy> strategy = entry.make()) {
                strategy->row_ = &level;
                all.push_back(std::move(strategy));
            }
        }
    }
    return all;
}

} // namespace autoplay
