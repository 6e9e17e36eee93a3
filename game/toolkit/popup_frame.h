#pragma once
// The frame of the engine level's popups: the level behind darkens, the card rises on an elastic
// ease, and a swallowing touch listener is registered at once (nothing under a popup hears a touch).
// While the dimmer runs any action the popup takes no new touch: its fade-in at the start, a hold
// after a dropped part, and the fade-out of the close.
//
//     class Engine_PipeRepair : public PopupFrame {
//         void buildContent() override;                  // parts on popupCard, the hint arrow
//         void popupTouchBegan(const engine::Touch&) override;
//         ...
//         holdTouches(0.5f);                             // a part dropped away from its slot
//         closePopup(8, 3.0f, 1.0f);                     // done: setPanel(8) on the hub, then gone
//     };
#include "engine/events/listeners.h"
#include "engine/node/layer.h"
#include "engine/node/sprite.h"

class PopupFrame : public engine::Layer {
public:
    bool init() override;

    // What a test or the autoplay player reads of any popup: its shade and its card, and whether
    // it takes touches now (the shade has faded in to 150 and runs nothing).
    struct PopupFace {
        const engine::LayerColor* dimmer = nullptr;
        const engine::Sprite* card = nullptr;
        bool ready = false;
    };
    PopupFace popupFace() const {
        return {dimmer, popupCard, dimmer && !dimmerBusy() && dimmer->opacity() == 150};
    }

protected:
    virtual void buildContent() = 0;
    // touchPoint already holds the touch in the popup's space. Began is left out while the dimmer
    // is busy; cancelled touches arrive as ended. Every touch is claimed whatever happens.
    virtual void popupTouchBegan(const engine::Touch& touch) = 0;
    virtual void popupTouchMoved(const engine::Touch& /*touch*/) {}
    virtual void popupTouchEnded(const engine::Touch& /*touch*/) {}

    // True while the dimmer runs an action: new touches are ignored.
    bool dimmerBusy() const;
    // Ignores new touches for the given time.
    void holdTouches(float seconds);
    // The exit: the card sinks (after cardDelay) while the dimmer fades out over dimmerFade; then
    // the hub below, if the parent is one, moves on to nextStep and the popup removes itself.
    void closePopup(int nextStep, float dimmerFade, float cardDelay = 0);

    engine::LayerColor* dimmer = nullptr;
    engine::Sprite* popupCard = nullptr;
    engine::Ref<engine::TouchListener> touchListener;
    engine::Vec2 touchPoint;

private:
    void registerTouch();
    void handOver(int nextStep);

    bool closing_ = false;
};
