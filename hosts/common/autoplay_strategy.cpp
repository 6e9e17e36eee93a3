#include "hosts/common/autoplay_strategy.h"

#include <string_view>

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

std::vector<std::unique_ptr<LevelStrategy>> makeStrategies() {
    std::vector<std::unique_ptr<LevelStrategy>> all;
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
