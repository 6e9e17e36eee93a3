#include "hosts/common/autoplay_strategy.h"

namespace autoplay {

// One line per level: its factory, defined in the level's own autoplay_<level>.cpp.
std::unique_ptr<LevelStrategy> makeTyreStrategy();
std::unique_ptr<LevelStrategy> makeBodyStrategy();
std::unique_ptr<LevelStrategy> makeEngineStrategy();
std::unique_ptr<LevelStrategy> makeWashStrategy();
std::unique_ptr<LevelStrategy> makeMakeoverStrategy();

namespace {

using Factory = std::unique_ptr<LevelStrategy> (*)();

// In the order of level select's tiles, so the tour goes from one tile to the next.
constexpr Factory kStrategies[] = {
    makeTyreStrategy,     makeBodyStrategy, makeEngineStrategy, makeWashStrategy,
    makeMakeoverStrategy, // the last tile
};

} // namespace

std::vector<std::unique_ptr<LevelStrategy>> makeStrategies() {
    std::vector<std::unique_ptr<LevelStrategy>> all;
    for (Factory make : kStrategies)
        if (auto strategy = make())
            all.push_back(std::move(strategy));
    return all;
}

} // namespace autoplay
