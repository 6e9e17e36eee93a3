#pragma once
// The game's scenes as the loading scene reaches them: one row per level, in level select's order,
// and one per menu. The rows themselves are written in game/app/level_table.cpp, the one file that
// knows every level and menu; the loading scene, level select, the levels' frame, the autoplay bot
// and the desktop host's --level read them from here.
//
//     const LevelRow* wash = levelNamed("CarWashLevel2");
//     LoadingScreen::createScene(sceneNumberOf(*wash), true);
//
// Adding a level: docs/architecture.md, "Adding a level".
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/node/scene.h"

using SceneFactory = engine::Ref<engine::Scene> (*)();

struct LevelRow {
    // `whichLevel` while the level runs, and its tile's place in level select (0 first).
    int index;
    // The class of the level's layer, as the scene trace names it ("TyreRepair").
    const char* levelClass;
    // The analytics event (also sent as the item name) and item id the level logs on creation.
    const char* event;
    const char* itemId;
    // The level's area of the asset pack ("tyre"): the loading scene decodes preloadList(area)
    // ahead, during the frames it is on screen.
    const char* area;
    // The level's tile in level select: the picture the player taps to go through loading into it.
    const char* tilePicture;
    SceneFactory create;
};

// A scene the loading scene leads to that is not a level.
struct MenuRow {
    int sceneNumber;
    const char* sceneClass; // as the scene trace names it
    const char* area;       // as for a level
    SceneFactory create;
};

// The loading scene's numbers besides the levels' own (index + 1).
inline constexpr int kTitleSceneNumber = 0;
inline constexpr int kLevelSelectSceneNumber = 10;

// The rows, from game/app/level_table.cpp.
std::span<const LevelRow> levelTable();
std::span<const MenuRow> menuTable();

// The row of a level by index or by class; null when there is none.
const LevelRow* levelAt(int index);
const LevelRow* levelNamed(std::string_view levelClass);

// The loading scene's number for a level: its index plus one.
constexpr int sceneNumberOf(int levelIndex) {
    return levelIndex + 1;
}
inline int sceneNumberOf(const LevelRow& level) {
    return sceneNumberOf(level.index);
}

// Where a loading-scene number leads: the scene's factory and its asset area; none for a number
// that leads nowhere.
struct SceneRoute {
    const char* area;
    SceneFactory create;
};
std::optional<SceneRoute> routeFor(int sceneNumber);

// The list of an area's pictures the asset build writes ("pictures-tyre.txt"); the loading scene
// decodes it, after "pictures-common.txt", ahead of the scene.
std::string preloadList(std::string_view area);
