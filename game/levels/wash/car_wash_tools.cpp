// The tools at work on the car: the shower's water, the soap's lather, the towels' wipe and the
// dryer's count, each with its step's completion.
#include "engine/actions/actions.h"
#include "levels/wash/car_wash_level2.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

engine::Ref<engine::Action> CarWashLevel2::dripForever(float seconds, float fall) {
    return repeatForever(
        sequence({spawn({scaleTo(seconds, 1.0f), moveBy(seconds, {0, -fall})}),
                  spawn({scaleTo(seconds, 0.0f), moveBy(seconds, {0, -fall})}), moveBy(0, {0, 2 * fall})}));
}

engine::Ref<engine::Action> CarWashLevel2::pulseForever(float grow, float shrink) {
    return repeatForever(sequence({scaleTo(grow, 1.1f), scaleTo(shrink, 1.0f)}));
}

// --- shower -----------------------------------------------------------------------------------------

void CarWashLevel2::showerMoved() {
    // The water lands in a strip well below the shower head.
    const engine::Vec2 at = tools.inHand()->position();
    const engine::Rect water{at.x - 125, at.y - 450, 150, 50};
    bool pending = false;
    for (std::size_t k = 0; k < washSpots.size(); ++k) {
        engine::Sprite* spot = washSpots[k];
        if (spot->tag() != 10 && spot->boundingBox().intersects(water))
            wetSpot(spot, washSpotPositions[k], pending);
        if (spot->tag() != 10)
            pending = true;
    }
    // A movement that wets something never completes the step: the next one does.
    if (!pending)
        showerComplete();
}

void CarWashLevel2::wetSpot(engine::Sprite* spot, engine::Vec2 home, bool& pending) {
    spot->stopAllActions();
    spot->setTexture("CW_Water-Drop.png");
    spot->setTag(10);
    spot->setPosition(home);
    spot->setOpacity(255);
    spot->runAction(dripForever(1.0f, 5));
    // Every wetting washes a little of the first dirt patch away.
    engine::Sprite* dirt = dirtSpots[0];
    if (dirt->opacity() >= 16) {
        dirt->setOpacity(static_cast<std::uint8_t>(dirt->opacity() - 6));
        pending = true;
    } else {
        dirt->setOpacity(0);
        pending = false;
    }
}

void CarWashLevel2::showerComplete() {
    playSFX("");
    StopSFX();
    smallBurst();
    resetSpotTags();
    background->runAction(sequence({delay(0.6f), call([this] {
                                        tools.settleIcon(0, ToolPanel::IconSpent);
                                        tools.panelTool(1)->setOpacity(ToolPanel::IconUsable);
                                    })}));
    toolTouchEnd();
    HoldTouchOFF(1.0f);
}

// --- soap brush --------------------------------------------------------------------------------------

void CarWashLevel2::soapMoved() {
    soapParticles->setPosition(touchPoint + engine::Vec2{0, 100});
    const engine::Vec2 at = tools.inHand()->position();
    const engine::Rect lather{at.x, at.y, 50, 50};
    for (std::size_t k = 0; k < washSpots.size(); ++k) {
        engine::Sprite* spot = washSpots[k];
        if (spot->tag() == 10 || !spot->boundingBox().intersects(lather))
            continue;
        spot->stopAllActions();
        spot->setTexture("CW_Bubble.png");
        spot->setTag(10);
        spot->setPosition(washSpotPositions[k]);
        spot->setOpacity(255);
        const float grow = randomSeconds(); // drawn in this order, once per bubble
        const float shrink = randomSeconds();
        spot->runAction(pulseForever(grow, shrink));
    }
    if (holdsOnlyTreatedSpots())
        soapComplete();
}

void CarWashLevel2::soapComplete() {
    resetSpotTags();
    dirtSpots[1]->setOpacity(0);
    purpleFoam->setOpacity(255);
    playSFX("");
    loopSound.stop();
    // The brush goes back before the praise: giving it back stops the last one-shot effect.
    toolTouchEnd();
    Appreciation();
    smallBurst();
    background->runAction(
        sequence({delay(0.6f), call([this] { tools.panelTool(2)->setOpacity(ToolPanel::IconUsable); })}));
    tools.settleIcon(1, ToolPanel::IconSpent);
    HoldTouchOFF(1.0f);
}

// --- towels ------------------------------------------------------------------------------------------

void CarWashLevel2::towelMoved() {
    const engine::Vec2 at = tools.inHand()->position();
    const engine::Rect wipe{at.x, at.y, 100, 100};
    for (const auto& spot : washSpots) {
        if (spot->tag() == 10 || !spot->boundingBox().intersects(wipe))
            continue;
        // panelBack's delay spaces the rub sound: at most one every 0.6 s.
        if (panelBack->numberOfRunningActions() == 0) {
            panelBack->runAction(delay(0.6f));
            playSFX("Towel Rub.mp3");
        }
        spot->setTag(10);
        spot->stopAllActions();
        spot->setScale(0); // wiped away
    }
    if (holdsOnlyTreatedSpots())
        towelComplete();
}

void CarWashLevel2::towelComplete() {
    resetSpotTags();
    panelBack->stopAllActions();
    dirtSpots[2]->setOpacity(0);
    playSFX("");
    loopSound.stop();
    Appreciation();
    smallBurst();
    background->runAction(sequence({delay(0.2f), call([this] { towelDone(); })}));
    HoldTouchOFF(1.0f);
}

void CarWashLevel2::towelDone() {
    if (tools.selectedTool() == 2)
        tools.panelTool(3)->setOpacity(ToolPanel::IconUsable);
    else if (tools.selectedTool() == 4)
        tools.panelTool(5)->setOpacity(ToolPanel::IconUsable);
    // The completion already stopped the towel's sounds; stopping the one-shot effect again here
    // would cut the praise that is still playing.
    giveToolBack();
    tools.settleIcon(2, ToolPanel::IconSpent);
    tools.settleIcon(4, ToolPanel::IconSpent);
}

// --- dryer --------------------------------------------------------------------------------------------

void CarWashLevel2::dryerMoved() {
    engine::Sprite* dryer = tools.inHand();
    if (!dryer->boundingBox().intersects(carSprite->boundingBox())) {
        dryer->stopAllActions(); // off the car: the count starts again next time
        return;
    }
    if (dryer->numberOfRunningActions() == 0)
        dryer->runAction(sequence({delay(4.0f), call([this] { endOfLevel(); })}));
}

void CarWashLevel2::endOfLevel() {
    engine::Sprite* dryer = tools.useTool(5);
    playSFX("");
    loopSound.stop();
    // The dryer goes back before the praise: giving it back stops the last one-shot effect.
    toolTouchEnd();
    Appreciation();
    setParticle(this, winCenter(), true);
    jobFinished();
    settingButton->runAction(repeatForever(sequence({scaleTo(0.3f, 0.9f), scaleTo(0.3f, 1.0f)})));
    dryer->stopAllActions();
    dryer->setPosition(kParkingPoint);
    tools.settleIcon(5, ToolPanel::IconLocked);
    panelLayer->runAction(moveBy(1.0f, {-1000, 0}));
}
