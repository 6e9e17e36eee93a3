/*
 * Lets the player drag loose parts, one at a time, onto their targets. A touch takes hold of a
 * part, moves carry it and test it against its target, and either putInPlace or the end of the
 * touch releases it. heldPart links these calls and is -1 when nothing is held. Opacity records
 * progress: 255 is loose, 254 is placed.
 */
#include "levels/car_engine/parts_popup.h"

#include "engine/actions/actions.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

PartsPopup::Face PartsPopup::face() const {
    Face f;
    f.popup = popupFace();
    for (int p = 0; p < partCount(); ++p) {
        f.parts.push_back(part(p));
        f.targets.push_back(targetOf(p));
    }
    return f;
}

engine::Sprite* PartsPopup::addPart(const std::string& picture, engine::Vec2 start, int index) {
    engine::Sprite* loose = createSprite(this, picture, start, 1, 1.0f, 1.0f);
    loose->setScale(0);
    // The part with index 2 starts growing at 2.4 s and is full size at 2.7 s.
    loose->runAction(sequence({delay(2.0f + 0.2f * static_cast<float>(index)), scaleTo(0.3f, 1.0f)}));
    return loose;
}

void PartsPopup::popupTouchBegan(const engine::Touch& /*touch*/) {
    if (heldPart != -1)
        return;
    for (int p = 0; p < partCount(); ++p) {
        engine::Sprite* loose = part(p);
        // A part still growing from scale 0 is not on screen yet, though its empty box holds its point.
        if (loose->scaleX() == 0 || loose->opacity() != 255 || !loose->boundingBox().contains(touchPoint))
            continue;
        TapItem();
        heldPart = p;
        heldPartHome = loose->position();
        loose->setLocalZOrder(5);
        pointArrowAt(p);
        loose->setPosition(touchPoint + engine::Vec2{0, 50});
        return;
    }
}

void PartsPopup::popupTouchMoved(const engine::Touch& /*touch*/) {
    if (heldPart == -1)
        return;
    engine::Sprite* held = part(heldPart);
    held->setPosition(touchPoint + engine::Vec2{0, 50});
    if (held->opacity() == 255 && held->boundingBox().contains(targetOf(heldPart)))
        putInPlace(heldPart);
}

void PartsPopup::putInPlace(int p) {
    engine::Sprite* placed = part(p);
    arrow->setPosition(kParkingPoint);
    // 254 looks the same as 255 but fails the loose test, so the part can't be picked again or
    // counted as left over.
    placed->setOpacity(254);
    placed->setPosition(kParkingPoint);
    setParticle(this, targetOf(p), false);
    showPlaced(p);
    heldPart = -1;
    for (int i = 0; i < partCount(); ++i)
        if (part(i)->opacity() == 255)
            return;
    finish();
}

void PartsPopup::popupTouchEnded(const engine::Touch& /*touch*/) {
    if (heldPart == -1)
        return;
    arrow->setPosition(kParkingPoint);
    // The hold outlasts the 0.4 s glide; a pick during it would record a halfway point as the
    // part's home.
    holdTouches(0.5f); // no new pick while the part glides home
    engine::Sprite* held = part(heldPart);
    held->runAction(moveTo(0.4f, heldPartHome));
    held->setLocalZOrder(1);
    heldPart = -1;
}
