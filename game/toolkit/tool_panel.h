#pragma once
// The tools of a level: an icon in the panel and a picture in the hand for each, the slot the hand
// flies back to, and which tool is in the hand. The level states only its own numbers and steps.
//
//     tools = ToolPanel({.flyBack = 0.5f, .iconDelay = 0.49f});
//     tools.add(icon, hand, slot);                 // once per tool, in panel order
//     int i = tools.usableIconAt(touch.location);  // touch began
//     if (i >= 0) tools.pick(i, touchPoint + engine::Vec2{0, 100});
//     tools.moveHand(touchPoint + engine::Vec2{0, 100});  // touch moved
//     tools.giveBack();                            // touch ended, or a step's animation ended
//
// Icon opacity is the tool's state: IconUsable can be picked, IconInHand has left the panel,
// IconLocked is not usable yet (or any more) and IconSpent is a finished tool of the car wash.
// The hands wait at the parking point while not in use.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/node/sprite.h"

class ToolPanel {
public:
    static constexpr std::uint8_t IconUsable = 255;
    static constexpr std::uint8_t IconLocked = 150;
    static constexpr std::uint8_t IconSpent = 100;
    static constexpr std::uint8_t IconInHand = 0;

    struct Timing {
        float flyBack = 0.2f;    // the hand's move back to its slot, before it parks
        float iconDelay = 0.29f; // after which the icon shows again
        float iconFade = 0.0f;   // 0: the icon shows at once
    };

    ToolPanel() = default;
    explicit ToolPanel(Timing timing) : timing_(timing) {}

    // Forgets every tool (the sprites stay with their parents).
    void clear();
    // Adds the next tool; the hand is parked. Returns its index.
    std::size_t add(engine::Sprite* icon, engine::Sprite* hand, engine::Vec2 slot);

    // The first usable icon, in panel order, whose box holds the location (world space), or -1.
    int usableIconAt(engine::Vec2 location) const;
    // Whether tool i's icon is usable and its box holds the location (world space).
    bool isUsableAt(std::size_t i, engine::Vec2 location) const;

    // Takes tool i into the hand: a tap sound, the icon empties, the hand appears at `at` (in the
    // hand's parent space) above the level's content.
    void pick(std::size_t i, engine::Vec2 at);
    // Puts the hand at `at`; nothing without a tool in the hand.
    void moveHand(engine::Vec2 at);
    // Gives the tool back: its running actions stop, it flies to its slot and parks, and its icon
    // shows again after the delay. False (and nothing done) without a tool in the hand.
    bool giveBack();
    // The same, flying to `to` (the icon's place now, when the panel itself moves).
    bool giveBackTo(engine::Vec2 to);
    // The tool leaves the finger but stays where it is (it works on its own, and its step gives it
    // back with flyHome); the icon stays empty.
    void letGo() { selected_ = -1; }
    // The tool is used up: the hand parks and its icon stays empty.
    void useUp();
    // The hand's way home: a move to `to` over the fly-back time, then the parking point.
    engine::Ref<engine::Action> flyHome(engine::Vec2 to) const;
    // Shows icon i again after `seconds`, as the timing fades it in.
    void showIconAfter(std::size_t i, float seconds);
    // Stops icon i's actions (a pending show among them) and sets its opacity.
    void settleIcon(std::size_t i, std::uint8_t opacity);
    // Stops every icon's actions and puts each, usable, at its slot plus the offset.
    void resetIcons(engine::Vec2 offset);

    int selectedTool() const { return selected_; }
    bool holding() const { return selected_ >= 0; }
    // The hand's picture of the tool in the hand, or null.
    engine::Sprite* inHand() const;
    std::size_t size() const { return icons_.size(); }
    engine::Sprite* panelTool(std::size_t i) const { return icons_.at(i).get(); }
    engine::Sprite* useTool(std::size_t i) const { return hands_.at(i).get(); }
    engine::Vec2 slot(std::size_t i) const { return slots_.at(i); }

private:
    Timing timing_;
    // One reference on each sprite for the level's lifetime.
    std::vector<engine::Ref<engine::Sprite>> icons_;
    std::vector<engine::Ref<engine::Sprite>> hands_;
    std::vector<engine::Vec2> slots_;
    int selected_ = -1;
};
