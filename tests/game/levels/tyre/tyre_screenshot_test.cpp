// Pictures of the level as a player sees it: the close-up mid-repair and the finished level.
// They land in the build directory; with GLIMMOTO_UPDATE_DOCS=1 they also refresh docs/images.
#include <string>

#include "game/levels/common/screenshot.h"
#include "tyre_fixture.h"

namespace tyre_test {
namespace {

class TyreScreenshots : public TyreLevel {
protected:
    void shoot(const std::string& name) { leveltest::shoot(game, name, leveltest::Docs::MayRefresh); }
};

TEST_F(TyreScreenshots, CloseUpMidRepairAndFinishedLevel) {
    playSteps({{Screw, 0}, {Screw, 1}, {Water, 0}, {Water, 1}});
    // The towel at work on the first hole.
    carry(Towel, hitPoint(Towel, 0));
    game.advance(0.5);
    shoot("tyre_closeup.png");
    game.advance(3.5);
    up(fingerUnder(hitPoint(Towel, 0)));
    game.advance(1.1);
    for (const auto& [tool, k] : std::initializer_list<std::pair<int, int>>{
             {Towel, 1}, {Cream, 0}, {Cream, 1}, {4, 0}, {5, 1}, {Finisher, 0}, {Finisher, 1}})
        useTool(tool, k, tool == 4 || tool == 5 ? 0.1 : 4.0);
    repairWheel(1);
    ASSERT_EQ(level->tag(), 2);
    game.advance(1.2); // the burst rains down
    shoot("tyre_done.png");
}

} // namespace
} // namespace tyre_test
