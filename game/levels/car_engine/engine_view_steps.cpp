// The engine level's step machine: which tool is active, picking it from the panel, the hits on
// screws, dirt and the water cap, the popup steps, and the end of the level.
#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "levels/car_engine/engine_cable_joint.h"
#include "levels/car_engine/engine_light_repair.h"
#include "levels/car_engine/engine_pipe_repair.h"
#include "levels/car_engine/engine_view.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

using SpriteList = std::vector<engine::Ref<engine::Sprite>>;

// Makes the popup and puts it in the hub at z-order 150; the result is false, with nothing added,
// when no popup could be made.
template <class Popup> bool addPopup(engine::Node* hub) {
    engine::Ref<Popup> popup = engine::makeRef<Popup>();
    if (!popup)
        return false;
    // openPopupAt looks for this name to tell whether a popup is already open, so the two must
    // match.
    popup->setName("popup");
    hub->addChild(popup, 150);
    return true;
}

} // namespace

// The panel's tag is the only store of the step: setPanel writes it, and the touch handlers and
// the arrows read it back here.
int EngineView::step() const {
    return toolPanel->tag();
}

// Step 1 comes twice, so the step number alone can't tell the passes apart. finishStepIfDone sets
// this tag to 10 just before the bonnet lifts off after the first pass.
bool EngineView::secondPass() const {
    return panelTool(0)->tag() == 10;
}

// A child's position is in its parent's space, so it goes through world space into the layer's.
// Screws ride on the bonnet and icons on the panel, and both of those move; the result holds only
// for the moment of the call.
engine::Vec2 EngineView::inLayer(const engine::Node* child) const {
    return convertToNodeSpace(child->parent()->convertToWorldSpace(child->position()));
}

engine::Vec2 EngineView::screwInLayer(int i) const {
    return inLayer(bonnetScrews[static_cast<std::size_t>(i)]);
}

// Steps 5 and up give null, as they have no list that wears down. finishStepIfDone uses the result
// unchecked, so it may be called only for tools 0 to 3.
const SpriteList* EngineView::targetsOf(int stepNumber) const {
    switch (stepNumber) {
    case 1:
        return &bonnetScrews;
    case 2:
        return &hammerDirts;
    case 3:
        return &weldingDirts;
    case 4:
        return &brushDirts;
    default:
        return nullptr;
    }
}

// --- the panel and the arrows ----------------------------------------------------------------------

void EngineView::setPanel(int stepNumber) {
    const float h = winSize().height;
    for (std::size_t i = 0; i < tools.size(); ++i)
        tools.panelTool(i)->setOpacity(ToolPanel::IconLocked);
    // The tag must change before showIndication runs below, because the arrows are placed by
    // step().
    toolPanel->setTag(stepNumber);
    if (stepNumber >= 1 && stepNumber <= 5) {
        panelTool(stepNumber - 1)->setOpacity(ToolPanel::IconUsable);
        if (stepNumber == 5)
            waterCap->setOpacity(255);
        if (stepNumber == 1 && secondPass()) {
            // Back from the headlights: the panel and the bonnet return for the screws.
            toolPanel->runAction(elasticOut(moveTo(1.0f, {75 - wideOffset, h / 2}), 0.3f));
            // Undoes the 1000 to the right from finishStepIfDone; the two distances must stay
            // equal or the screws come back out of place.
            bonnet->runAction(moveBy(1.0f, {-1000, 0}));
        }
    } else if (stepNumber >= 6 && stepNumber <= 8) {
        // At rest the panel's x is 75 - wideOffset, which passes; once out it is -425 -
        // wideOffset, which fails. Without the test, steps 7 and 8 would run an empty slide, and
        // levelTouchBegan ignores touches while the panel has an action.
        if (toolPanel->position().x > -wideOffset)
            toolPanel->runAction(elasticIn(moveTo(1.0f, {75 - wideOffset - 500, h / 2}), 1.0f));
        showIndication();
    } else if (stepNumber == 9) {
        setParticle(this, winCenter(), true);
        jobFinished();
        settingButton->runAction(repeatForever(sequence({scaleTo(0.3f, 0.9f), scaleTo(0.3f, 1.0f)})));
    }
}

void EngineView::showIndication() {
    // All arrows are parked first, so those without a target in this step stay out of sight.
    // Targets are matched to arrows by index, which needs at least as many arrows as the longest
    // target list.
    for (engine::Sprite* arrow : arrows) {
        arrow->stopAllActions(); // a second call must not stack the jumps
        arrow->setPosition(kParkingPoint);
    }
    const int s = step();
    if (s == 1) {
        // Opacity 255 means not yet worked on; a taken screw is at 254 and gets no arrow.
        for (int i = 0; i < 5; ++i)
            if (bonnetScrews[static_cast<std::size_t>(i)]->opacity() == 255)
                arrows[static_cast<std::size_t>(i)]->setPosition(screwInLayer(i));
    } else if (const SpriteList* spots = targetsOf(s)) {
        for (std::size_t i = 0; i < spots->size(); ++i)
            if ((*spots)[i]->opacity() == 255)
                arrows[i]->setPosition((*spots)[i]->position());
    } else if (s == 5) {
        arrows[0]->setPosition(waterCap->position());
    } else if (s == 6 || s == 7) {
        const std::array<std::array<engine::Vec2, 4>, 2> points{{
            {{{648.34f, 519.31f}, {704.68f, 552.56f}, {731.72f, 442.18f}, {749.75f, 527.29f}}}, // wire ends
            {{{323.83f, 560.54f}, {301.3f, 480.75f}, {701.3f, 565.86f}, {726.08f, 478.09f}}},   // pipe cracks
        }};
        // The first index is the step less 6: wire ends for step 6, pipe cracks for step 7.
        for (std::size_t i = 0; i < 4; ++i)
            arrows[i]->setPosition(points[static_cast<std::size_t>(s - 6)][i]);
    } else if (s == 8) {
        for (std::size_t i = 0; i < 2; ++i)
            arrows[i]->setPosition(headLights[i]->position());
    }
    // A jump with no displacement lands where it began, so each arrow bobs 25 high over its own
    // point.
    for (engine::Sprite* arrow : arrows)
        arrow->runAction(repeatForever(jumpBy(1.0f, {0, 0}, 25, 1)));
}

void EngineView::hideIndication() {
    for (engine::Sprite* arrow : arrows) {
        arrow->stopAllActions();
        arrow->setPosition(kParkingPoint);
    }
}

// --- touches ---------------------------------------------------------------------------------------

void EngineView::levelTouchBegan(const engine::Touch& touch) {
    // The panel sliding, or a busy delay after a hit or a drop.
    if (toolPanel->numberOfRunningActions() > 0)
        return;
    switch (step()) {
    case 6:
        // Runs 2.0 s after the popup opens and changes both wires, whichever one was tapped.
        openPopupAt<Engine_CableJoint>(wires, [this] {
            wires[0]->setTexture("EV_Wire_1_1.png");
            wires[1]->setTexture("EV_Wire_2_1.png");
        });
        return;
    case 7:
        openPopupAt<Engine_PipeRepair>(pipeCracks, [this] {
            for (engine::Sprite* crack : pipeCracks)
                crack->setOpacity(0);
        });
        return;
    case 8:
        openPopupAt<Engine_LightRepair>(headLights, [this] {
            for (engine::Sprite* light : headLights)
                light->removeAllChildren();
        });
        return;
    default:
        // Step 9 falls through here with nothing to do, and a second finger can't take a tool
        // while one is held.
        if (!tools.holding() && step() >= 1 && step() <= 5)
            pickUpTool(touch);
        return;
    }
}

template <class Popup> bool EngineView::openPopupAt(const SpriteList& parts, std::function<void()> mended) {
    // One popup at a time, even for two fingers landing in the same frame.
    if (childByName("popup"))
        return false;
    for (engine::Sprite* part : parts) {
        if (!part->boundingBox().contains(touchPoint))
            continue;
        TapItem();
        // The arrows go before the popup opens; the setPanel call for the next popup step brings
        // them back.
        hideIndication();
        if (!addPopup<Popup>(this))
            return false;
        // The hub shows the part mended while the popup is still open.
        part->runAction(sequence({delay(2.0f), call(std::move(mended))}));
        return true;
    }
    return false;
}

void EngineView::pickUpTool(const engine::Touch& touch) {
    // Only the step's own tool, tested in the panel's space.
    const auto k = static_cast<std::size_t>(step() - 1);
    // The icon is hit-tested with the raw touch location, while the hand below is placed from
    // touchPoint, 50 above the finger.
    if (!tools.isUsableAt(k, touch.location))
        return;
    tools.pick(k, touchPoint + engine::Vec2{0, 50});
    // The torch sounds from the moment it is picked up; the brush starts its loop only when it
    // meets a spot.
    if (k == 2)
        loopSound.start("gas welding.mp3");
    showIndication();
}

void EngineView::levelTouchMoved(const engine::Touch& /*touch*/) {
    if (!tools.holding())
        return;
    // The hand moves first because hitDirt measures from the tool's position: with the hammer at
    // (400, 350), the point tested is (335, 350). hitScrews and hitWaterCap then replace this
    // position with their own offset from the finger.
    tools.moveHand(touchPoint + engine::Vec2{0, 50});
    switch (tools.selectedTool()) {
    case 0:
        hitScrews();
        break;
    case 1:
        hitDirt(hammerDirts, {-65, 0});
        break;
    case 2:
        hitDirt(weldingDirts, {-90, 46});
        break;
    case 3:
        hitDirt(brushDirts, {-60, 80});
        break;
    default:
        hitWaterCap();
        break;
    }
}

void EngineView::levelTouchEnded(const engine::Touch& /*touch*/) {
    // A tool that has hit its target was already let go, so lifting the finger doesn't interrupt
    // its work.
    if (tools.holding())
        dropTool();
}
