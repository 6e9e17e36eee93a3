// The game's table of levels and menus: the one place that includes them all.
#include "toolkit/level_table.h"

#include <iterator>

#include "levels/body/car_repair_level3.h"
#include "levels/car_engine/engine_view.h"
#include "levels/makeover/car_makeover.h"
#include "levels/tyre/tyre_repair.h"
#include "levels/wash/car_wash_level2.h"
#include "menus/level_screen.h"
#include "menus/main_screen.h"

namespace {

// In level select's order; a level's index is its row.
constexpr LevelRow kLevels[] = {
    {0, "TyreRepair", "TyreRepair", "LId1", "tyre", "LS_Level_1.png", &TyreRepair::createScene},
    {1, "CarRepairLevel3", "CarRepairLevel3", "LId2", "body", "LS_Level_2.png",
     &CarRepairLevel3::createScene},
    {2, "EngineView", "EngineView", "LId3", "engine", "LS_Level_3.png", &EngineView::createScene},
    {3, "CarWashLevel2", "CarWashLevel2", "LId4", "wash", "LS_Level_4.png", &CarWashLevel2::createScene},
    {4, "Car_Makeover", "Car_Makeover", "LId5", "makeover", "LS_Level_5.png", &Car_Makeover::createScene},
};
// The lambda runs at compile time, so a row moved or inserted without renumbering stops the build.
// With the EngineView row in second place, kLevels[1].index would be 2 and the check would fail.
static_assert(
    [] {
        for (int i = 0; i < static_cast<int>(std::size(kLevels)); ++i)
            if (kLevels[i].index != i)
                return false;
        return true;
    }(),
    "a level's index is its row");

// Menus carry named scene numbers, and no check here ties those numbers to row positions as it
// does for the levels.
constexpr MenuRow kMenus[] = {
    {kTitleSceneNumber, "MainScreen", "menus", &MainScreen::createScene},
    {kLevelSelectSceneNumber, "LevelScreen", "menus", &LevelScreen::createScene},
};

} // namespace

// The span points straight at the constant array, so nothing is copied and it stays valid for the
// whole process.
std::span<const LevelRow> levelTable() {
    return kLevels;
}

std::span<const MenuRow> menuTable() {
    return kMenus;
}
