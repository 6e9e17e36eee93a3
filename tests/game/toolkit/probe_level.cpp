/*
 * Gives tests a level, a hub and a popup with no content, whose hooks just count the calls that
 * get through the frames they are built on. Both createScene functions put their values in one
 * file-wide variable and then make the node, which picks them up through frameValues.
 */
#include "game/toolkit/probe_level.h"

#include "toolkit/scene_helpers.h"

namespace {
// makeRef runs init() at once, so the values for the next probe wait here.
LevelFrame::Values pendingValues;
} // namespace

LevelFrame::Values ProbeLevel::tyreLike() {
    Values s;
    s.event = "ProbeLevel";
    s.itemId = "LId1";
    s.level = 0;
    s.background = "TR_BG.png";
    s.blackBg = true;
    s.settingOnLeft = true;
    s.panelBeforeAnalytics = false;
    return s;
}

LevelFrame::Values ProbeLevel::bodyLike() {
    // Starts from the tyre values, so the event name, background and black strip carry over and a
    // change to them there shows up here too.
    Values s = tyreLike();
    s.itemId = "LId2";
    s.level = 1;
    s.settingOnLeft = false;
    s.panelBeforeAnalytics = true;
    return s;
}

engine::Ref<engine::Scene> ProbeLevel::createScene(const Values& values) {
    // Must come before makeRef, or the probe would be built with the previous one's values.
    pendingValues = values;
    return sceneHolding(engine::makeRef<ProbeLevel>());
}

engine::Ref<engine::Scene> ProbeHub::createScene(const Values& values) {
    pendingValues = values;
    return sceneHolding(engine::makeRef<ProbeHub>());
}

void ProbeLevel::showNextButton() {
    nextButton->setScale(1.0f);
}

LevelFrame::Values ProbeLevel::frameValues() const {
    return pendingValues;
}

void ProbeLevel::buildContent() {}
void ProbeLevel::levelTouchBegan(const engine::Touch&) {
    ++began;
}
void ProbeLevel::levelTouchMoved(const engine::Touch&) {
    ++moved;
}
void ProbeLevel::levelTouchEnded(const engine::Touch&) {
    ++ended;
}
void ProbeLevel::levelKeyReleased(engine::KeyCode) {
    ++keys;
}

engine::Ref<ProbePopup> ProbePopup::create() {
    return engine::makeRef<ProbePopup>();
}

void ProbePopup::popupTouchBegan(const engine::Touch&) {
    ++began;
}

void ProbePopup::popupTouchEnded(const engine::Touch&) {
    ++ended;
}
