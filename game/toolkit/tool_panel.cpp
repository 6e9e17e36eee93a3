/*
 * Tracks which tool is in the hand and moves its two sprites to match. Three parallel lists share
 * one index per tool, and selected_ is that index or -1. A touch finds an icon with usableIconAt,
 * pick empties the icon and brings up the hand, moveHand follows the finger, and giveBack or useUp
 * ends the hold. The icon's opacity is the only record of whether a tool can be picked.
 */
#include "toolkit/tool_panel.h"

#include "engine/actions/actions.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

void ToolPanel::clear() {
    icons_.clear();
    hands_.clear();
    slots_.clear();
    selected_ = -1;
}

std::size_t ToolPanel::add(engine::Sprite* icon, engine::Sprite* hand, engine::Vec2 slot) {
    if (hand)
        hand->setPosition(kParkingPoint);
    // Null sprites are stored too, which keeps the three lists aligned.
    icons_.emplace_back(icon);
    hands_.emplace_back(hand);
    slots_.push_back(slot);
    return icons_.size() - 1;
}

bool ToolPanel::isUsableAt(std::size_t i, engine::Vec2 location) const {
    const engine::Sprite* icon = i < icons_.size() ? icons_[i].get() : nullptr;
    // Needs exactly 255, so an icon still fading in cannot be picked until its fade has finished.
    if (!icon || icon->opacity() != IconUsable)
        return false;
    // The bounding box is in the space of the icon's parent, so the world location is brought
    // there first.
    const engine::Vec2 p = icon->parent() ? icon->parent()->convertToNodeSpace(location) : location;
    return icon->boundingBox().contains(p);
}

int ToolPanel::usableIconAt(engine::Vec2 location) const {
    for (std::size_t i = 0; i < icons_.size(); ++i)
        if (isUsableAt(i, location))
            return static_cast<int>(i);
    return -1;
}

void ToolPanel::pick(std::size_t i, engine::Vec2 at) {
    if (i >= icons_.size() || !icons_[i] || !hands_[i])
        return;
    TapItem();
    icons_[i]->setOpacity(IconInHand);
    // Must be set before moveHand, which finds the hand through it.
    selected_ = static_cast<int>(i);
    moveHand(at);
}

engine::Sprite* ToolPanel::inHand() const {
    return holding() ? hands_[static_cast<std::size_t>(selected_)].get() : nullptr;
}

void ToolPanel::moveHand(engine::Vec2 at) {
    engine::Sprite* hand = inHand();
    if (!hand)
        return;
    hand->setPosition(at);
    hand->setLocalZOrder(10); // over the car and the panel
}

bool ToolPanel::giveBack() {
    // The holding test comes first because -1 cast to an index would lie far outside the list.
    return holding() && giveBackTo(slots_[static_cast<std::size_t>(selected_)]);
}

bool ToolPanel::giveBackTo(engine::Vec2 to) {
    if (!holding())
        return false;
    const auto i = static_cast<std::size_t>(selected_);
    selected_ = -1;
    hands_[i]->stopAllActions();
    // Both run side by side: by default the hand lands at 0.2 s and the icon returns at 0.29 s.
    showIconAfter(i, timing_.iconDelay);
    hands_[i]->runAction(flyHome(to));
    return true;
}

void ToolPanel::useUp() {
    if (engine::Sprite* hand = inHand())
        hand->setPosition(kParkingPoint);
    selected_ = -1;
}

engine::Ref<engine::Action> ToolPanel::flyHome(engine::Vec2 to) const {
    return sequence({moveTo(timing_.flyBack, to), place(kParkingPoint)});
}

void ToolPanel::showIconAfter(std::size_t i, float seconds) {
    engine::Sprite* icon = i < icons_.size() ? icons_[i].get() : nullptr;
    if (!icon)
        return;
    if (timing_.iconFade > 0)
        icon->runAction(sequence({delay(seconds), fadeTo(timing_.iconFade, IconUsable)}));
    else
        icon->runAction(sequence({delay(seconds), call([icon] { icon->setOpacity(IconUsable); })}));
}

void ToolPanel::settleIcon(std::size_t i, std::uint8_t opacity) {
    engine::Sprite* icon = i < icons_.size() ? icons_[i].get() : nullptr;
    if (!icon)
        return;
    // Without this a pending show would later set the icon back to usable.
    icon->stopAllActions();
    icon->setOpacity(opacity);
}

void ToolPanel::resetIcons(engine::Vec2 offset) {
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        if (!icons_[i])
            continue;
        settleIcon(i, IconUsable);
        // Computed from the stored slot, so repeated resets do not add up: slot (100, 50) with
        // offset (0, -200) gives (100, -150) each time.
        icons_[i]->setPosition(slots_[i] + offset);
    }
}
