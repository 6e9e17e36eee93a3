/*
 * Runs a popup from its rise to its hand-over. init makes the dimmer, the card and the subclass's
 * content in that order, and registers touch last, once what the handlers use exists. The dimmer
 * doubles as the clock: while it runs an action new touches are held back, and the end of its
 * closing fade passes the next step to the parent and removes the popup.
 */
#include "toolkit/popup_frame.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "toolkit/panel_hub.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

bool PopupFrame::init() {
    if (!Layer::init())
        return false;
    const engine::Size win = winSize();

    engine::Ref<engine::LayerColor> shade = engine::LayerColor::create(engine::Color4{0, 0, 0, 255});
    if (shade) {
        shade->setScale(2.0f);
        // The colour is created opaque, so it is cleared first; otherwise the fade would start
        // from full black.
        shade->setOpacity(0);
        addChild(shade, 0);
        shade->runAction(fadeTo(2.0f, 150)); // the level behind darkens
        dimmer = shade.get();
    }

    popupCard = createSprite(this, "EV_Popup.png", {win.width * 0.5f, win.height * -2.0f}, 0, 1.0f, 1.0f);
    if (popupCard)
        popupCard->runAction(elasticOut(moveTo(1.0f, winCenter()), 1.0f));

    // Follows the card so that parts can be attached to it; popupCard is null here if no sprite
    // could be made.
    buildContent();
    registerTouch();
    return true;
}

void PopupFrame::registerTouch() {
    touchListener = engine::TouchListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onBegan = [this](const engine::Touch& t) {
        touchPoint = convertToNodeSpace(t.location);
        if (!dimmerBusy())
            popupTouchBegan(t);
        // Claimed even while busy, so moved and ended still reach the subclass for a touch whose
        // began it was never given.
        return true;
    };
    touchListener->onMoved = [this](const engine::Touch& t) {
        touchPoint = convertToNodeSpace(t.location);
        popupTouchMoved(t);
    };
    touchListener->onEnded = [this](const engine::Touch& t) {
        touchPoint = convertToNodeSpace(t.location);
        popupTouchEnded(t);
    };
    touchListener->onCancelled = touchListener->onEnded;
    engine::Director::instance().eventDispatcher().addListener(touchListener, this);
}

bool PopupFrame::dimmerBusy() const {
    return dimmer && dimmer->numberOfRunningActions() > 0;
}

void PopupFrame::holdTouches(float seconds) {
    if (dimmer)
        dimmer->runAction(delay(seconds));
}

void PopupFrame::closePopup(int nextStep, float dimmerFade, float cardDelay) {
    // A second finish (two fingers on the last part) must not hand over twice.
    if (closing_)
        return;
    closing_ = true;
    if (popupCard) {
        const engine::Size win = winSize();
        auto sink = elasticIn(moveTo(1.0f, {win.width * 0.5f, win.height * -2.0f}), 1.0f);
        popupCard->runAction(cardDelay > 0 ? sequence({delay(cardDelay), sink}) : sink);
    }
    // The fade decides when the popup goes, so it has to outlast cardDelay plus the 1 s sink: with
    // a 3 s fade and a 1 s delay the card is down at 2 s and the step follows at 3 s.
    if (dimmer)
        dimmer->runAction(sequence({fadeOut(dimmerFade), call([this, nextStep] { handOver(nextStep); })}));
    else
        handOver(nextStep);
}

void PopupFrame::handOver(int nextStep) {
    engine::Ref<PopupFrame> keep(this); // the hub may rearrange its children
    if (auto* hub = dynamic_cast<PanelHub*>(parent()))
        hub->setPanel(nextStep);
    else
        engine::log("popup closed without a hub to hand step %d to", nextStep);
    removeFromParent();
}
