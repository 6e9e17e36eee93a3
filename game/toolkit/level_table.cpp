/*
 * Answers lookups by walking the table rows from the top, so the first match wins and a miss comes
 * back as null or an empty optional.
 */
#include "toolkit/level_table.h"

const LevelRow* levelAt(int index) {
    for (const LevelRow& level : levelTable())
        if (level.index == index)
            return &level;
    return nullptr;
}

const LevelRow* levelNamed(std::string_view levelClass) {
    for (const LevelRow& level : levelTable())
        if (levelClass == level.levelClass)
            return &level;
    return nullptr;
}

std::optional<SceneRoute> routeFor(int sceneNumber) {
    // Menus go first, so a menu's number hides a level's equal one: a level of index 9 would also
    // have number 10.
    for (const MenuRow& menu : menuTable())
        if (menu.sceneNumber == sceneNumber)
            return SceneRoute{menu.area, menu.create};
    for (const LevelRow& level : levelTable())
        if (sceneNumberOf(level) == sceneNumber)
            return SceneRoute{level.area, level.create};
    return std::nullopt;
}

std::string preloadList(std::string_view area) {
    return "pictures-" + std::string(area) + ".txt";
}
