/*
 * Builds a pipe picture with four slots and four loose pieces, and tells PartsPopup where each
 * piece belongs and what changes once it is in. Slot p and piece p belong together by index. Slots
 * and arrow are children of the card, so their positions are in card space, while targets are
 * given in the popup's own space.
 */
#include "levels/car_engine/engine_pipe_repair.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

void Engine_PipeRepair::buildContent() {
    const engine::Size card = popupCard->contentSize();
    createSprite(popupCard, "EV_PR_Pipe.png", {card.width / 2, card.height / 2}, 0, 1.0f, 1.0f);
    // The arrow rides on the card, like the places it points at.
    arrow = createSprite(popupCard, "Arrow.png", kParkingPoint, 5, 1.0f, 1.0f);
    arrow->setAnchorPoint({0.5f, 0.0f});
    arrow->runAction(repeatForever(jumpBy(1.0f, {0, 0}, 25, 1)));

    const std::array<engine::Vec2, 4> slots{
        {{583.89f, 450.58f}, {613.19f, 296.32f}, {236.85f, 455.9f}, {210.94f, 300.31f}}};
    const std::array<engine::Vec2, 4> starts{
        {{451.15f, 547.24f}, {426.37f, 357.07f}, {545.8f, 351.75f}, {539.04f, 506.02f}}};
    for (int p = 0; p < 4; ++p) {
        const auto i = static_cast<std::size_t>(p);
        partSlots[i] = createSprite(popupCard, engine::formatString("EV_PR_Part_%d_0.png", p + 1), slots[i],
                                    0, 1.0f, 1.0f);
        pipeParts[i] = addPart(engine::formatString("EV_PR_Part_%d_1.png", p + 1), starts[i], p);
    }
    heldPart = -1;
}

engine::Vec2 Engine_PipeRepair::targetOf(int p) const {
    // The place as it stands on the card now, wherever the card is.
    const engine::Sprite* slot = partSlots[static_cast<std::size_t>(p)];
    // A slot position holds in card space alone; going through world space takes in the card's
    // present offset and scale, so the target stays right while the card moves.
    return convertToNodeSpace(popupCard->convertToWorldSpace(slot->position()));
}

void Engine_PipeRepair::pointArrowAt(int p) {
    // No conversion here: arrow and slot share the card as parent.
    arrow->setPosition(partSlots[static_cast<std::size_t>(p)]->position());
}

void Engine_PipeRepair::showPlaced(int p) {
    engine::Sprite* slot = partSlots[static_cast<std::size_t>(p)];
    // The slot takes the picture of the whole piece before it fades out, so the broken one is not
    // seen fading.
    slot->setTexture(engine::formatString("EV_PR_Part_%d_1.png", p + 1));
    slot->runAction(fadeOut(0.5f));
}

void Engine_PipeRepair::finish() {
    setParticle(this, winCenter(), true);
    closePopup(8, 3.0f, 1.0f);
}
