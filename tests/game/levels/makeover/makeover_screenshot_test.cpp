// Pictures of the level as a player sees it: the car as it starts and the car made over.
// They land in the build directory (docs/images/makeover.sim takes the ones in docs/playing.md).
#include <string>

#include "game/levels/common/screenshot.h"
#include "makeover_fixture.h"

namespace makeover_test {
namespace {

class MakeoverScreenshots : public MakeoverLevel {
protected:
    void shoot(const std::string& name) { leveltest::shoot(*game, name, leveltest::Docs::Keep); }
};

TEST_F(MakeoverScreenshots, StartingCarAndTheCarMadeOver) {
    shoot("makeover_start.png");
    for (const auto& [c, j] : std::initializer_list<std::pair<int, int>>{
             {2, 4}, {0, 2}, {1, 6}, {3, 3}, {4, 5}, {5, 1}, {6, 2}, {7, 3}})
        choose(c, j);
    tapCategory(5); // the decals' page with its short second page
    flipPage();
    game->advance(1.0); // the burst rains down
    shoot("makeover_done.png");
}

} // namespace
} // namespace makeover_test
