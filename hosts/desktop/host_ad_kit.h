#pragma once
// The ad kit a desktop or web run installs: what the game asks of any ad kit, and what the host's
// loop asks besides (time, the window, the mouse and keys while an ad covers the game, drawing).
// A family's build has no ad network behind it (NoFillAdKit); --pretend-ads shows pretend ones
// (SimulatedAdKit) to try the game's ad paths.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/vec2.h"
#include "engine/platform/ad_kit.h"
#include "engine/render/draw_list.h"

namespace desktop {

class OverlayPainter;

class HostAdKit : public platform::AdKit {
public:
    // Advances the kit by dt seconds, then delivers the listener callbacks that are due: the
    // game hears from the kit only here, on the main loop.
    virtual void tick(double dt) = 0;
    virtual void setWindowPixels(engine::Size) {}
    // Full-window ads close themselves (the autoplay bot cannot see them).
    virtual void setAutoClose(bool) {}
    // Told the name of each ad as it comes on screen.
    virtual void setShownHook(std::function<void(const std::string& name)>) {}
    // A full-window ad covers the game: it takes the mouse and the keys.
    virtual bool covering() const { return false; }
    virtual void mouseDown(engine::Vec2) {}
    virtual void mouseUp(engine::Vec2) {}
    // Escape on a full-window ad closes it, as the phone's back key does.
    virtual void escape() {}
    virtual void draw(OverlayPainter&, engine::DrawList&) {}
};

// The pretend kit when asked for, else the kit that never has an ad to show.
std::unique_ptr<HostAdKit> makeHostAdKit(bool pretendAds);

} // namespace desktop
