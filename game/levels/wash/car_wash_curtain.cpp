// The automatic wash: one tap sends the curtain over the car, its brushes sweep, the foam and the
// dirt rinse off, rinse water drips, and the curtain drives back out 6.1 s after the tap.
#include "engine/actions/actions.h"
#include "levels/wash/car_wash_level2.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

void CarWashLevel2::runCurtainWash() {
    HoldTouchOFF(4.0f);
    engine::Sprite* curtain = tools.useTool(3);
    if (curtain->numberOfRunningActions() == 0)
        curtain->runAction(moveBy(1.0f, {1500, 0})); // from (-947, 341) over the car
    tools.panelTool(3)->setOpacity(ToolPanel::IconLocked);
    background->runAction(sequence({delay(1.5f), call([this] { loopSound.start("Towel Rub.mp3"); })}));
    dirtOverlay->runAction(sequence({delay(2.0f), call([this] { rinse(); }), fadeOut(1.0f)}));
    curtain->runAction(sequence({delay(1.0f), animate({"CW_UseTool4_1.png", "CW_UseTool4.png"}, 0.2f, 9),
                                 delay(0.5f), moveBy(1.0f, {-1500, 0}), call([this] { curtainDone(); })}));
    // The brushes sweep across the car and back while they spin.
    curtainOverlay->runAction(sequence({delay(1.3f), moveBy(2.0f, {800, 0}), moveBy(2.0f, {-800, 0})}));
    curtainOverlay->runAction(
        sequence({delay(1.3f), animate({"CW_CurtainAnimaiton_02.png", "CW_CurtainAnimaiton_03.png"}, 0.2f, 9),
                  call([this] { curtainOverlay->setTexture("CW_CurtainAnimaiton_01.png"); })}));
    HoldTouchOFF(3.0f);
}

void CarWashLevel2::rinse() {
    purpleFoam->runAction(fadeOut(2.0f));
    for (const auto& spot : washSpots) {
        spot->setTexture("CW_Water-Drop.png");
        const float wait = randomSeconds(); // drawn in this order, once per drop
        const float drip = randomSeconds();
        spot->runAction(sequence({delay(wait), fadeIn(1.0f)}));
        spot->runAction(dripForever(drip, 10));
    }
    dirtSpots[3]->runAction(fadeOut(2.5f));
}

void CarWashLevel2::curtainDone() {
    loopSound.stop();
    smallBurst();
    tools.panelTool(4)->setOpacity(ToolPanel::IconUsable);
}
