#pragma once
// What the headlight and pipe popups share: loose parts that pop up one after another, are picked
// by a touch, follow the finger 50 above it, drop into place over their own target and glide back
// home when let go anywhere else.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node/sprite.h"
#include "toolkit/popup_frame.h"

class PartsPopup : public PopupFrame {
public:
    // The loose parts in their order, each with where it belongs (in the popup's space); a part
    // is loose while at opacity 255 and grown once at scale 1.
    struct Face {
        PopupFace popup;
        std::vector<const engine::Sprite*> parts;
        std::vector<engine::Vec2> targets;
    };
    Face face() const;

protected:
    // The loose parts, in the order they are tested.
    virtual engine::Sprite* part(int p) const = 0;
    virtual int partCount() const = 0;
    // Where part p belongs, in the popup's space.
    virtual engine::Vec2 targetOf(int p) const = 0;
    virtual void pointArrowAt(int p) = 0;
    // Part p has just gone in: the popup shows it in its place.
    virtual void showPlaced(int p) = 0;
    virtual void finish() = 0;

    // A loose part, grown from nothing at 2.0 s plus 0.2 s for each part before it.
    engine::Sprite* addPart(const std::string& picture, engine::Vec2 start, int index);

    void popupTouchBegan(const engine::Touch& touch) override;
    void popupTouchMoved(const engine::Touch& touch) override;
    void popupTouchEnded(const engine::Touch& touch) override;

    engine::Sprite* arrow = nullptr;
    std::int32_t heldPart = -1;
    engine::Vec2 heldPartHome;

private:
    void putInPlace(int p);
};
