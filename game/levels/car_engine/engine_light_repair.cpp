/*
 * Builds two mirrored lamps with six loose parts and supplies the places, pictures and ending that
 * the PartsPopup overrides ask for. One part number p runs through it all: it selects the loose
 * part, its target, its overlay on the lamp and, through p / 3, the lamp itself. A placed part
 * shows as a new picture on its overlay, and the ending swaps both lamps to a complete picture.
 */
#include "levels/car_engine/engine_light_repair.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

// Parts 0 to 2 go into the left lamp, 3 to 5 (the same pictures, mirrored) into the right one.
constexpr int pictureNumber(int p) {
    // Part 4 gives 4 % 3 + 1 = 2, the same picture as part 1.
    return p % 3 + 1;
}

} // namespace

void Engine_LightRepair::buildContent() {
    const float w = winSize().width;
    const float cardWidth = popupCard->contentSize().width;
    lampHousings[0] = createSprite(popupCard, "EV_LR_Back.png", {270.65f, 406.7f}, 0, 1.0f, 1.0f);
    lampHousings[1] = createSprite(popupCard, "EV_LR_Back.png", {cardWidth - 270.65f, 406.7f}, 0, 1.0f, 1.0f);
    lampHousings[1]->setFlippedX(true);

    arrow = createSprite(this, "Arrow.png", kParkingPoint, 5, 1.0f, 1.0f);
    arrow->setAnchorPoint({0.5f, 0.0f});
    arrow->runAction(repeatForever(jumpBy(1.0f, {0, 0}, 25, 1)));

    // The right-hand targets are not computed from the left: 384.68 and 646.08 add up to 1030.76,
    // but 422.99 and 597.63 to 1020.62. Changing one side leaves the other as it is.
    partTargets = {{{384.68f, 451.49f},
                    {422.99f, 541.92f},
                    {295.66f, 523.3f},
                    {646.08f, 460.8f},
                    {597.63f, 539.26f},
                    {729.46f, 532.61f}}};
    const std::array<engine::Vec2, 6> starts{{{330.59f, 196.16f},
                                              {415.1f, 295.9f},
                                              {208.9f, 306.54f},
                                              {w - 330.59f, 196.16f},
                                              {w - 415.1f, 295.9f},
                                              {w - 208.9f, 306.54f}}};
    for (int p = 0; p < 6; ++p) {
        const auto i = static_cast<std::size_t>(p);
        const int n = pictureNumber(p);
        // Each overlay takes its lamp's position, so the layers stay stacked when a lamp is moved
        // here.
        slotOverlays[i] = createSprite(popupCard, engine::formatString("EV_LR_Back_%d.png", n),
                                       lampHousings[i / 3]->position(), 0, 1.0f, 1.0f);
        lampParts[i] = addPart(engine::formatString("EV_LR_Move_%d.png", n), starts[i], p);
        if (p >= 3) {
            slotOverlays[i]->setFlippedX(true);
            lampParts[i]->setFlippedX(true);
        }
    }
    heldPart = -1;
}

void Engine_LightRepair::pointArrowAt(int p) {
    arrow->setPosition(partTargets[static_cast<std::size_t>(p)]);
}

void Engine_LightRepair::showPlaced(int p) {
    slotOverlays[static_cast<std::size_t>(p)]->setTexture(
        engine::formatString("EV_LR_Front_%d.png", pictureNumber(p)));
}

void Engine_LightRepair::finish() {
    for (engine::Sprite* housing : lampHousings)
        housing->setTexture("EV_LR_Full.png");
    // The complete picture is already underneath, so the fading overlays uncover it without a gap.
    for (engine::Sprite* overlay : slotOverlays)
        overlay->runAction(fadeOut(0.5f));
    setParticle(this, winCenter(), true);
    closePopup(1, 3.0f, 1.0f);
}
