// The six tool steps: how each tool finds its targets, its work on them, and what finishing a
// target or a whole step changes.
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "levels/body/car_repair_level3.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

// A target counts as repaired at opacity 0, not when its work starts: one still at 254 or part way
// through its fade keeps the step open.
template <std::size_t N> bool allRepaired(const std::array<engine::Sprite*, N>& targets) {
    for (const engine::Sprite* t : targets)
        if (t->opacity() != 0)
            return false;
    return true;
}

} // namespace

// Moves the one shared probe sprite to the tool's working point and leaves it there, so each call
// overwrites the place set by the last.
bool CarRepairLevel3::probeHits(engine::Vec2 at, const engine::Node* target) {
    hitProbe->setPosition(at);
    return hitProbe->boundingBox().intersects(target->boundingBox());
}

// Runs on each movement while a tool is in the hand. Opacity 255 marks an untreated target, and
// the step methods lower it to 254 at once, so the next movement cannot start the same target
// again. The filler and the car use tag 2 for the same purpose.
void CarRepairLevel3::testHits(int tool) {
    engine::Sprite* hand = tools.useTool(static_cast<std::size_t>(tool));
    // Position and box are read once, before the loops: a step method moves the hand onto its
    // target, and the targets after it must still be tested against where the finger brought the
    // tool.
    const engine::Vec2 at = hand->position();
    const engine::Rect box = hand->boundingBox();
    // Every untreated target the tool meets in this movement is treated.
    switch (tool) {
    case 0:
        // The pump works away from its own position: with the pump at (300, 200) the probe is
        // tested at (470, 210).
        for (std::size_t k = 0; k < tyreSprites.size(); ++k)
            if (tyreSprites[k]->opacity() == 255 && probeHits(at + engine::Vec2{170, 10}, tyreSprites[k]))
                pumpTyre(k);
        break;
    case 1:
        for (std::size_t k = 0; k < dentSprites.size(); ++k)
            if (dentSprites[k]->opacity() == 255 && box.intersects(dentSprites[k]->boundingBox()))
                hammerDent(k);
        break;
    case 2:
        if (fillerNeck->tag() != 2 && box.intersects(fillerNeck->boundingBox()))
            openFiller();
        break;
    case 3:
        for (std::size_t k = 0; k < paintSpotSprites.size(); ++k)
            if (paintSpotSprites[k]->opacity() == 255 && box.intersects(paintSpotSprites[k]->boundingBox()))
                paintPatch(k);
        break;
    case 4:
        for (std::size_t k = 0; k < scratchSprites.size(); ++k)
            if (scratchSprites[k]->opacity() == 255 &&
                probeHits(at + engine::Vec2{-150, 120}, scratchSprites[k]))
                weldScratch(k);
        break;
    case 5:
        // Called off the car as well, because rub has to learn of it to stop its count.
        rub(carSprite->tag() != 2 && box.intersects(carSprite->boundingBox()));
        break;
    default:
        break;
    }
}

// --- pump and pressure gauge ------------------------------------------------------------------

void CarRepairLevel3::pumpTyre(std::size_t k) {
    parkArrows();
    playSFX("");
    // 254 looks like 255 but marks the tyre as taken. Unlike a dent or a patch, a tyre stays at
    // 254, and tyreDone reads that as finished.
    tyreSprites[k]->setOpacity(254);
    tools.useTool(0)->setPosition(tyreSprites[k]->position() + engine::Vec2{-120, -30});
    HoldTouchOFF(5.0f);
    clockLayer->runAction(sequence({delay(0.5f), moveBy(0.5f, {0, -1000}), call([this] { gaugeReady(); })}));
}

void CarRepairLevel3::gaugeReady() {
    clockPin->runAction(rotateTo(3.0f, 0));
    schedule([this](float) { TyrePressureIncrease(); }, 0.3f, "TyrePressureIncrease");
}

// One tick every 0.3 s. From 7 the label shows 8 to 15 in eight ticks; the ninth finds v at 15 and
// ends the tyre, about 2.7 s after the start.
void CarRepairLevel3::TyrePressureIncrease() {
    const std::int32_t v = pressureValue;
    pressureValue = v + 1;
    if (v < 15) {
        pressureLabel->setString(engine::formatString("%d", v + 1));
        return;
    }
    tyreDone();
}

void CarRepairLevel3::tyreDone() {
    clockLayer->runAction(moveBy(0.5f, {0, 1000}));
    setParticle(this, tools.useTool(0)->position(), false);
    // The pin's 3 s turn can still be running after a 2.7 s count and would work against the turn
    // back to -75.
    clockPin->stopAllActions();
    clockPin->runAction(sequence({rotateTo(0.1f, -75), call([this] {
                                      // A fresh start for the next tyre.
                                      pressureValue = engine::randomInt(7, 10);
                                      pressureLabel->setString(engine::formatString("%d", pressureValue));
                                  })}));
    // The ticking must end here: the count drops back to 7 to 10 in 0.1 s, and a live timer would
    // climb to 15 and finish the tyre again.
    unschedule("TyrePressureIncrease");
    toolTouchEnd();
    if (tyreSprites[0]->opacity() == 254 && tyreSprites[1]->opacity() == 254)
        passOn(0);
}

// --- hammer -----------------------------------------------------------------------------------

void CarRepairLevel3::hammerDent(std::size_t k) {
    parkArrows();
    engine::Sprite* dent = dentSprites[k];
    dent->setOpacity(254);
    engine::Sprite* hammer = tools.useTool(1);
    hammer->setPosition(dent->position() + engine::Vec2{150, 0});
    HoldTouchOFF(5.0f);
    // A swing lasts 0.4 s and calls blow at its start, so five take 2 s with the last blow at 1.6
    // s. The dent's own 2 s delay therefore ends after its opacity has reached 0.
    auto swing = sequence({spawn({rotateTo(0.2f, -30), call([this, k] { blow(k); })}), rotateTo(0.2f, 0)});
    hammer->runAction(repeat(swing, 5));
    dent->runAction(sequence({delay(2.0f), call([this, k] { dentDone(k); })}));
}

void CarRepairLevel3::blow(std::size_t k) {
    playSFX("hammer.mp3");
    engine::Sprite* dent = dentSprites[k];
    // Five blows take 254 to 204, 154, 104, 54 and then 4, which becomes 0 so that allRepaired
    // accepts it. The int keeps a result below zero from wrapping before the test.
    const int left = dent->opacity() - 50;
    dent->setOpacity(static_cast<std::uint8_t>(left <= 10 ? 0 : left));
}

void CarRepairLevel3::dentDone(std::size_t k) {
    toolTouchEnd();
    setParticle(this, dentSprites[k]->position(), false);
    if (!allRepaired(dentSprites))
        return;
    passOn(1);
    bonnetOpen->setVisible(true);
}

// --- oil --------------------------------------------------------------------------------------

void CarRepairLevel3::openFiller() {
    parkArrows();
    fillerNeck->setTag(2);
    tools.useTool(2)->setPosition(fillerNeck->position() + engine::Vec2{100, 45});
    // Touches come back 0.1 s before the pour ends: the can follows the finger for that moment.
    HoldTouchOFF(4.5f);
    oilCap->setVisible(false);
    // The 0.3 s pause matches the can's tilt in pourStart, so the oil runs once the can is down.
    oilNozzle->runAction(sequence({jumpBy(0.3f, {-170, -100}, 50, 1), call([this] { pourStart(); }),
                                   delay(0.3f), call([this] { pour(); })}));
}

void CarRepairLevel3::pourStart() {
    tools.useTool(2)->runAction(rotateTo(0.3f, -60));
    oilGauge->runAction(moveBy(0.2f, {-1000, 0}));
    oilNozzle->setOpacity(0);
    fillerNeck->setVisible(true);
}

void CarRepairLevel3::pour() {
    loopSound.start("Fuel_Filling.mp3");
    oilStream->runAction(scaleTo(0.2f, 1));
    // The bar fills in 2 s and stands full for 2 s more; with the 0.6 s before it, oilDone comes
    // 4.6 s after the can met the filler.
    oilLevelBar->runAction(sequence({progressTo(2.0f, 100), delay(2.0f), call([this] { oilDone(); })}));
}

// Undoes the set-up of the pour: the gauge goes back by the same 1000, the can turns upright and
// the cap returns. The filler keeps tag 2, so the step stays done.
void CarRepairLevel3::oilDone() {
    loopSound.stop();
    oilStream->setVisible(false);
    fillerNeck->setVisible(false);
    bonnetOpen->setVisible(false);
    tools.useTool(2)->runAction(rotateTo(0.1f, 0));
    oilGauge->runAction(moveBy(0.2f, {1000, 0}));
    oilCap->setVisible(true);
    toolTouchEnd();
    passOn(2);
    setParticle(this, {290, 375}, false);
}

// --- paint gun and torch ----------------------------------------------------------------------

void CarRepairLevel3::paintPatch(std::size_t k) {
    parkArrows();
    // One movement may meet both patches: the second start replaces the first loop.
    loopSound.start("painting sound.mp3");
    engine::Sprite* patch = paintSpotSprites[k];
    patch->setOpacity(254);
    engine::Sprite* gun = tools.useTool(3);
    gun->setPosition(patch->position() + engine::Vec2{150, -200});
    gun->runAction(repeat(sequence({moveBy(0.5f, {0, -50}), moveBy(0.5f, {0, 50})}), 5));
    HoldTouchOFF(5.0f);
    // The callback follows the fade, so this patch is already at 0 when patchDone checks them all.
    patch->runAction(sequence({fadeTo(2.0f, 0), call([this, k] { patchDone(k); })}));
}

void CarRepairLevel3::patchDone(std::size_t k) {
    toolTouchEnd();
    setParticle(this, paintSpotSprites[k]->position(), false);
    if (allRepaired(paintSpotSprites))
        passOn(3);
}

void CarRepairLevel3::weldScratch(std::size_t k) {
    parkArrows();
    engine::Sprite* scratch = scratchSprites[k];
    scratch->setOpacity(254);
    engine::Sprite* torch = tools.useTool(4);
    // This puts the torch's probe point, (-150, 120) from its position, 40 above the scratch's
    // position; the slide then carries it 150 to the right during the 2 s fade.
    torch->setPosition(scratch->position() + engine::Vec2{150, -80});
    torch->runAction(moveBy(2.0f, {150, 0}));
    HoldTouchOFF(5.0f);
    scratch->runAction(sequence({fadeTo(2.0f, 0), call([this, k] { scratchDone(k); })}));
}

void CarRepairLevel3::scratchDone(std::size_t k) {
    toolTouchEnd(); // the welding loop stops with it
    setParticle(this, scratchSprites[k]->position(), false);
    if (allRepaired(scratchSprites))
        passOn(4);
}

// --- towel ------------------------------------------------------------------------------------

void CarRepairLevel3::rub(bool overCar) {
    engine::Sprite* towel = tools.useTool(5);
    if (!overCar) { // off the car the count starts again
        towel->stopAllActions();
        return;
    }
    parkArrows();
    // The panel's back keeps time for the rub sound: once per 0.8 s at most.
    if (panelBack->numberOfRunningActions() == 0) {
        panelBack->runAction(delay(0.8f));
        playSFX("Towel Rub.mp3");
    }
    // The first movement over the car starts the 2 s count and later ones leave it running; a
    // movement off the car cancels it.
    if (towel->numberOfRunningActions() == 0)
        towel->runAction(sequence({delay(2.0f), call([this] { polishDone(); })}));
}

void CarRepairLevel3::polishDone() {
    // Tag 2 has to be set first: toolTouchEnd reads it and leaves the effect sounds alone, and
    // testHits no longer reports the towel as on the car.
    carSprite->setTag(2);
    // The towel goes back first, so that the stop of its give-back does not cut the praise.
    toolTouchEnd();
    engine::Sprite* towel = tools.useTool(5);
    towel->stopAllActions();
    towel->setPosition(kParkingPoint);
    tools.settleIcon(5, ToolPanel::IconLocked);

    playSFX("");
    StopSFX();
    Appreciation();
    setParticle(this, winCenter(), true);
    jobFinished();
    settingButton->runAction(repeatForever(sequence({scaleTo(0.3f, 0.9f), scaleTo(0.3f, 1.0f)})));
    panelLayer->runAction(moveBy(1.0f, {-1000, 0}));
}
