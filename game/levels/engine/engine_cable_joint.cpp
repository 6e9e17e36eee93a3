/*
 * Runs the popup in which two cables are joined by dragging from one end to the other. A touch
 * near a free end sets heldEnd and targetEnd, moves carry the spark until it comes near the
 * target, and joinHeldCable then marks the cable done. When both cables are joined, finish() fades
 * the popup out, moves the hub to step 7 and removes the popup.
 */
#include "levels/engine/engine_cable_joint.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "levels/engine/engine_view.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

// Ends 0 and 1 belong to the first cable, 2 and 3 to the second; joinHeldCable relies on this
// pairing too.
constexpr engine::Vec2 kParked{100000, 100000};
// Either end of a cable leads to the other.
constexpr std::array<int, 4> kPartner{1, 0, 3, 2};

} // namespace

void Engine_CableJoint::buildContent() {
    arrow = createSprite(this, "Arrow.png", kParked, 5, 1.0f, 1.0f);
    arrow->setAnchorPoint({0.5f, 0.0f});
    arrow->runAction(repeatForever(jumpBy(1.0f, {0, 0}, 25, 1)));

    const engine::Size card = board->contentSize();
    for (int n = 0; n < 2; ++n)
        cables[static_cast<std::size_t>(n)] =
            createSprite(board, engine::formatString("EV_CV_Cable_%d_0.png", n + 1),
                         {card.width / 2, card.height / 2}, 0, 1.0f, 1.0f);
    cables[0]->setLocalZOrder(1); // cable 1 lies over cable 2
    endJoined = {};
    cableEnds = {{{385.8f, 458.14f}, {580.73f, 337.12f}, {429.75f, 286.59f}, {692.28f, 463.46f}}};

    engine::Ref<engine::ParticleSystem> spark = engine::ParticleSystem::create("WireSpark.plist");
    addChild(spark, 0);
    spark->setScale(0.5f);
    spark->stopSystem(); // sparks only while an end is held
    wireSpark = spark;
    heldEnd = -1;
}

bool Engine_CableJoint::popupTouchBegan(const engine::Touch& /*touch*/) {
    // Touches do nothing while the dimmer runs an action, as during the closing fade, or while
    // another finger holds an end.
    if (dimmer->numberOfRunningActions() > 0 || heldEnd != -1)
        return true;
    for (int e = 0; e < 4; ++e) {
        const auto i = static_cast<std::size_t>(e);
        if (endJoined[i] || cableEnds[i].distance(touchPoint) >= 25)
            continue;
        TapItem();
        heldEnd = e;
        wireSpark->setPosition(touchPoint);
        wireSpark->resetSystem();
        targetEnd = kPartner[i];
        arrow->setPosition(cableEnds[static_cast<std::size_t>(targetEnd)]);
        return true;
    }
    return true;
}

void Engine_CableJoint::popupTouchMoved(const engine::Touch& /*touch*/) {
    if (heldEnd == -1)
        return;
    wireSpark->setPosition(touchPoint);
    // Joining is more forgiving than picking up: within 50 of the target, against 25 for taking an
    // end.
    if (cableEnds[static_cast<std::size_t>(targetEnd)].distance(touchPoint) < 50)
        joinHeldCable();
}

void Engine_CableJoint::joinHeldCable() {
    arrow->setPosition(kParked);
    wireSpark->stopSystem();
    setParticle(this, winCenter(), false);
    // End 3 gives cable 1, so flags 2 and 3 are set; the picture number counts from 1, hence cable
    // + 1.
    const int cable = heldEnd / 2;
    endJoined[static_cast<std::size_t>(cable * 2)] = true;
    endJoined[static_cast<std::size_t>(cable * 2 + 1)] = true;
    cables[static_cast<std::size_t>(cable)]->setTexture(
        engine::formatString("EV_CV_Cable_%d_1.png", cable + 1));
    // Cleared here so that the touch's later moves and end find nothing held.
    heldEnd = -1;
    for (const bool joined : endJoined)
        if (!joined)
            return;
    finish();
}

void Engine_CableJoint::popupTouchEnded(const engine::Touch& /*touch*/) {
    if (heldEnd == -1)
        return;
    // Let go short of the other end: the cable stays loose, either end can be taken again.
    arrow->setPosition(kParked);
    wireSpark->stopSystem();
    heldEnd = -1;
}

void Engine_CableJoint::finish() {
    setParticle(this, winCenter(), true);
    dimmer->runAction(sequence({fadeOut(2.0f), call([this] {
                                    // The hub is reached through parent(), so this must come
                                    // before the popup removes itself.
                                    if (auto* hub = dynamic_cast<EngineView*>(parent()))
                                        hub->setPanel(7);
                                    removeFromParent();
                                })}));
    board->runAction(elasticIn(moveTo(1.0f, {winSize().width / 2, winSize().height * -2.0f}), 1.0f));
}
