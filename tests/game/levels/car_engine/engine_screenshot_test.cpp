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
    // Each tool on its first target at the moment its hit lands, then on the others.
    const auto work = [&](int tool, const std::vector<const Node*>& targets, const std::string& picture) {
        carry(tool, inLevel(targets[0]));
        // The screwdriver upright on the screw before it turns; the others a stroke in.
        game.advance(tool == Screwdriver ? 0.02 : 0.12);
        shoot(picture);
        game.advance(1.5);
        up(fingerFor(tool, inLevel(targets[0])));
        for (std::size_t i = 1; i < targets.size(); ++i)
            useOn(tool, inLevel(targets[i]));
        game.advance(1.0);
    };
    work(Screwdriver, screws, "engine_screwdriver.png");
    work(Hammer, hammerDirts, "engine_hub.png"); // the bonnet away, the arrows gone
    work(Torch, weldingDirts, "engine_torch.png");
    work(Brush, brushDirts, "engine_brush.png");
    work(WaterCan, {cap}, "engine_water.png");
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
