// Pictures of the level as a player sees it: the hub at work, each popup mid-task and the end.
// They land in the build directory; with GLIMMOTO_UPDATE_DOCS=1 they also refresh docs/images.
#include <string>

#include "car_engine_fixture.h"
#include "game/levels/common/screenshot.h"

namespace car_engine_test {
namespace {

class EngineScreenshots : public EngineLevel {
protected:
    void shoot(const std::string& name) { leveltest::shoot(game, name, leveltest::Docs::MayRefresh); }
};

TEST_F(EngineScreenshots, HubEachPopupAndTheEnd) {
    playToolStep(Screwdriver);
    // The hammer at work on its first spot, the arrows gone, the bonnet away.
    carry(Hammer, inLevel(hammerDirts[0]));
    game.advance(0.12);
    shoot("engine_hub.png");
    game.advance(1.5);
    up(fingerFor(Hammer, inLevel(hammerDirts[0])));
    for (const Node* spot : {hammerDirts[1], hammerDirts[2]})
        useOn(Hammer, inLevel(spot));
    for (int tool : {Torch, Brush, WaterCan})
        playToolStep(tool);
    game.advance(0.6);

    openPopup(wires);
    dragTo({385.8f, 458.14f}, {580.73f, 337.12f});
    up({580.73f, 337.12f});
    dragTo({692.28f, 463.46f}, {560, 380}); // cable 2 on its way
    shoot("engine_cables.png");
    up({560, 380});
    dragTo({692.28f, 463.46f}, {429.75f, 286.59f});
    up({429.75f, 286.59f});
    game.advance(2.1);

    openPopup(cracks);
    game.advance(1.0);
    const auto pipeParts = popupParts();
    const auto slots = pipeSlots();
    placeParts({pipeParts[0], pipeParts[1]}, {slots[0], slots[1]});
    dragTo(inLevel(pipeParts[2]), {380, 420});
    shoot("engine_pipe.png");
    up({380, 420});
    game.advance(0.5);
    placeParts({pipeParts[2], pipeParts[3]}, {slots[2], slots[3]});
    game.advance(3.1);

    openPopup(lights);
    game.advance(1.3);
    const auto lampParts = popupParts();
    const auto targets = lampTargets();
    placeParts({lampParts[0], lampParts[1], lampParts[3]}, {targets[0], targets[1], targets[3]});
    dragTo(inLevel(lampParts[4]), targets[4] - Vec2{40, 110});
    shoot("engine_lights.png");
    up(targets[4] - Vec2{40, 110});
    game.advance(0.5);
    placeParts({lampParts[2], lampParts[4], lampParts[5]}, {targets[2], targets[4], targets[5]});
    game.advance(3.1);
    game.advance(1.1);
    playToolStep(Screwdriver);
    game.advance(1.2);
    ASSERT_EQ(step(), 9);
    shoot("engine_done.png");
}

} // namespace
} // namespace car_engine_test
