// The body level's touch flow: picking a tool up, carrying it, the hint arrows, and giving it back.
#include "levels/body/car_repair_level3.h"
#include "toolkit/scene_helpers.h"

void CarRepairLevel3::levelTouchBegan(const engine::Touch& touch) {
    if (tools.holding())
        return;
    pickUpTool(touch);
}

void CarRepairLevel3::pickUpTool(const engine::Touch& touch) {
    const int i = tools.usableIconAt(touch.location);
    if (i < 0)
        return;
    tools.pick(static_cast<std::size_t>(i), touchPoint + engine::Vec2{0, 100});
    showIndication();
    if (i == 4) // the torch burns from the moment it is in the hand
        loopSound.start("gas welding.mp3");
}

void CarRepairLevel3::levelTouchMoved(const engine::Touch& /*touch*/) {
    // Any finger drives the tool in the hand, not only the one that picked it.
    if (!tools.holding())
        return;
    placeTool();
    testHits(tools.selectedTool());
}

void CarRepairLevel3::placeTool() {
    switch (tools.selectedTool()) {
    case 1:
    case 3:
    case 4: // hung by a corner: right at the finger
        tools.moveHand(touchPoint);
        break;
    default: // held up where the finger does not hide it
        tools.moveHand(touchPoint + engine::Vec2{0, 100});
        break;
    }
}

void CarRepairLevel3::levelTouchEnded(const engine::Touch& /*touch*/) {
    toolTouchEnd();
}

void CarRepairLevel3::toolTouchEnd() {
    loopSound.stop();
    // The praise of the finished level plays on through later lifts of the finger.
    if (carSprite->tag() != 2) {
        playSFX("");
        StopSFX();
    }
    parkArrows();
    if (!tools.holding())
        return;
    HoldTouchOFF(0.1f);
    tools.giveBack();
}

void CarRepairLevel3::parkArrows() {
    for (engine::Sprite* arrow : arrowSprites)
        arrow->setPosition(kParkingPoint);
}

void CarRepairLevel3::showIndication() {
    // Arrow k marks target k while it is untreated.
    const auto pointAtEach = [this](const auto& targets, engine::Vec2 offset) {
        for (std::size_t k = 0; k < targets.size(); ++k)
            if (targets[k]->opacity() == 255)
                arrowSprites[k]->setPosition(targets[k]->position() + offset);
    };
    switch (tools.selectedTool()) {
    case 0:
        pointAtEach(tyreSprites, {40, 50});
        break;
    case 1:
        pointAtEach(dentSprites, {0, 80});
        break;
    case 2:
        if (fillerNeck->tag() != 2)
            arrowSprites[0]->setPosition(240, 393);
        break;
    case 3:
        pointAtEach(paintSpotSprites, {0, 80});
        break;
    case 4:
        pointAtEach(scratchSprites, {0, 80});
        break;
    case 5:
        if (carSprite->tag() != 2)
            arrowSprites[0]->setPosition(603, 374);
        break;
    default:
        break;
    }
}

void CarRepairLevel3::passOn(std::size_t done) {
    tools.settleIcon(done, ToolPanel::IconLocked);
    if (done + 1 < tools.size())
        tools.panelTool(done + 1)->setOpacity(ToolPanel::IconUsable);
}
