// The tyre level's touch flow: choosing a wheel, the close-up, picking tools up and giving them
// back, and the end of a wheel and of the level.
#include "engine/actions/actions.h"
#include "levels/tyre/tyre_repair.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

void TyreRepair::levelTouchBegan(const engine::Touch& touch) {
    // A close-up asked to open this very frame has not scaled yet, but it is already on its way.
    const bool closeUpShown = tyreLayer->scaleX() != 0 || tyreLayer->numberOfRunningActions() > 0;
    if (closeUpShown) {
        if (tyreLayer->scaleX() != 1 || tools.holding())
            return;
        pickUpTool(touch);
        return;
    }
    tapWheel(1);
    tapWheel(2);
}

void TyreRepair::pickUpTool(const engine::Touch& touch) {
    const int i = tools.usableIconAt(touch.location);
    if (i < 0)
        return;
    tools.pick(static_cast<std::size_t>(i), touchPoint);
    showIndicationOnBegin();
}

void TyreRepair::tapWheel(int n) {
    // One wheel per touch: the second test sees the close-up already opening.
    if (tyreLayer->numberOfRunningActions() > 0)
        return;
    engine::Sprite* wheel = wheelSprites[n - 1];
    engine::Sprite* arrow = wheelArrows[n - 1];
    if (!wheel->boundingBox().contains(touchPoint) || arrow->opacity() != 255)
        return;
    TapItem();
    activeWheel = n;
    arrow->setOpacity(0);
    tyreLayer->runAction(
        sequence({scaleTo(0.2f, 1.0f), delay(0.5f), call([this, n] { showCloseUpHint(n); })}));
}

void TyreRepair::showCloseUpHint(int n) {
    engine::Sprite* arrow = wheelArrows[n - 1];
    arrow->setLocalZOrder(10);
    arrow->setPosition(654, 492);
    arrow->setOpacity(255);
    // The arrow points at the window while the screw puller slides in, then goes away.
    tools.panelTool(0)->runAction(
        sequence({moveBy(1.0f, {1000, 0}), delay(1.0f), call([arrow] { arrow->setOpacity(0); })}));
}

void TyreRepair::levelTouchMoved(const engine::Touch&) {
    lockScrollWhenDown();
    if (!tools.holding())
        return;
    tools.moveHand(touchPoint + engine::Vec2{0, 100});
    useToolOnHoles();
}

void TyreRepair::lockScrollWhenDown() {
    if (container->position().y > -160)
        return;
    wheelArrows[static_cast<std::size_t>(activeWheel - 1)]->setOpacity(0);
    container->setPositionY(-180);
    tyreScroll->setScrollingEnabled(false);
}

void TyreRepair::levelTouchEnded(const engine::Touch&) {
    playSFX("");
    toolTouchEnd();
}

void TyreRepair::toolTouchEnd() {
    loopSound.stop();
    for (auto* arrow : holeArrows)
        arrow->setOpacity(0);
    StopSFX();
    playSFX("");
    tools.giveBack();
}

void TyreRepair::showIndicationOnBegin() {
    for (int k = 0; k < 2; ++k)
        if (holeNeedsTool(tools.selectedTool(), k))
            holeArrows[k]->setOpacity(255);
}

void TyreRepair::finishWheel() {
    if (creamSprites[0]->scaleX() != 0 || creamSprites[1]->scaleX() != 0)
        return;
    wheelSprites[static_cast<std::size_t>(activeWheel - 1)]->setTexture("CW_Tyre.png");
    flatOverlays[static_cast<std::size_t>(activeWheel - 1)]->setVisible(false);
    slide(tools.panelTool(10), -1000, 0.2f);
    tyreLayer->runAction(scaleTo(0.2f, 0));
    ResetTyreLayer();
    setTag(tag() + 1);
    if (tag() != 2)
        return;
    StopSFX();
    setParticle(this, winCenter(), true);
    jobFinished();
    settingButton->runAction(repeatForever(sequence({scaleTo(0.3f, 0.9f), scaleTo(0.3f, 1.0f)})));
}
