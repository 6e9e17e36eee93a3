#include "levels/car_engine/engine_cable_joint.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

// Either end of a cable leads to the other.
constexpr std::array<int, 4> kPartner{1, 0, 3, 2};

} // namespace

void Engine_CableJoint::buildContent() {
    arrow = createSprite(this, "Arrow.png", kParkingPoint, 5, 1.0f, 1.0f);
    arrow->setAnchorPoint({0.5f, 0.0f});
    arrow->runAction(repeatForever(jumpBy(1.0f, {0, 0}, 25, 1)));

    const engine::Size card = popupCard->contentSize();
    for (int n = 0; n < 2; ++n)
        cables[static_cast<std::size_t>(n)] =
            createSprite(popupCard, engine::formatString("EV_CV_Cable_%d_0.png", n + 1),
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

void Engine_CableJoint::popupTouchBegan(const engine::Touch& /*touch*/) {
    // One end at a time: a second finger cannot take another.
    if (heldEnd != -1)
        return;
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
        return;
    }
}

void Engine_CableJoint::popupTouchMoved(const engine::Touch& /*touch*/) {
    if (heldEnd == -1)
        return;
    wireSpark->setPosition(touchPoint);
    if (cableEnds[static_cast<std::size_t>(targetEnd)].distance(touchPoint) < 50)
        joinHeldCable();
}

void Engine_CableJoint::joinHeldCable() {
    arrow->setPosition(kParkingPoint);
    wireSpark->stopSystem();
    setParticle(this, winCenter(), false);
    const int cable = heldEnd / 2;
    endJoined[static_cast<std::size_t>(cable * 2)] = true;
    endJoined[static_cast<std::size_t>(cable * 2 + 1)] = true;
    cables[static_cast<std::size_t>(cable)]->setTexture(
        engine::formatString("EV_CV_Cable_%d_1.png", cable + 1));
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
    arrow->setPosition(kParkingPoint);
    wireSpark->stopSystem();
    heldEnd = -1;
}

void Engine_CableJoint::finish() {
    setParticle(this, winCenter(), true);
    closePopup(7, 2.0f); // on to the pipes
}
