// The car wash's touch flow: picking a tool, dragging it, giving it back, and what every step's
// completion shares.
#include "engine/actions/actions.h"
#include "levels/wash/car_wash_level2.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

void CarWashLevel2::levelTouchBegan(const engine::Touch& touch) {
    // A step's completion runs its delay on the background: no tool until it is over.
    if (background->numberOfRunningActions() > 0 || tools.holding())
        return;
    pickTool(touch);
}

void CarWashLevel2::pickTool(const engine::Touch& touch) {
    const int i = tools.usableIconAt(touch.location);
    if (i < 0)
        return;
    if (i == 3) { // the curtain is not carried: a tap sets it going
        TapItem();
        runCurtainWash();
        return;
    }
    tools.pick(static_cast<std::size_t>(i), touchPoint + engine::Vec2{0, 100});
    engine::Sprite* hand = tools.inHand();
    switch (i) {
    case 0:
        loopSound.start("Shower.mp3");
        hand->runAction(repeatForever(animate({"CW_UseTool1_1.png", "CW_UseTool1.png"}, 0.2f)));
        break;
    case 1:
        loopSound.start("soap rub.mp3");
        soapParticles->setPosition(touchPoint + engine::Vec2{0, 100}); // bubbles start at the brush
        soapParticles->resetSystem();
        break;
    case 5:
        loopSound.start("blower.mp3");
        break;
    default: // the towels work silently until they rub
        break;
    }
}

void CarWashLevel2::levelTouchMoved(const engine::Touch& /*touch*/) {
    if (!tools.holding())
        return;
    // The shower is held higher: its water falls well below it.
    const float lift = tools.selectedTool() == 0 ? 200.0f : 100.0f;
    tools.moveHand(touchPoint + engine::Vec2{0, lift});
    switch (tools.selectedTool()) {
    case 0:
        showerMoved();
        break;
    case 1:
        soapMoved();
        break;
    case 2:
    case 4:
        towelMoved();
        break;
    case 5:
        dryerMoved();
        break;
    default:
        break;
    }
}

void CarWashLevel2::levelTouchEnded(const engine::Touch& /*touch*/) {
    toolTouchEnd();
}

void CarWashLevel2::toolTouchEnd() {
    stopToolSounds();
    giveToolBack();
}

void CarWashLevel2::stopToolSounds() {
    loopSound.stop();
    // The last one-shot effect is the tool's (a towel's rub) only while a tool is in the hand;
    // otherwise it is a step's praise, which a finger lifted after the step must not cut short.
    if (tools.holding()) {
        playSFX(""); // stops it and plays nothing
        StopSFX();
    }
    soapParticles->stopSystem();
    panelBack->stopAllActions();
}

void CarWashLevel2::giveToolBack() {
    if (!tools.holding())
        return;
    HoldTouchOFF(0.1f);
    tools.giveBack();
}

bool CarWashLevel2::holdsOnlyTreatedSpots() const {
    for (const auto& spot : washSpots)
        if (spot->tag() != 10)
            return false;
    return true;
}

void CarWashLevel2::resetSpotTags() {
    for (const auto& spot : washSpots)
        spot->setTag(-1);
}

void CarWashLevel2::smallBurst() {
    setParticle(this, winCenter(), false);
}
