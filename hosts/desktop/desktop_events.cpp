// The window's events: the mouse as a finger, a touch screen's fingers, the back key, resizing, minimising,
// closing.
#include <SDL.h>

#include "engine/base/log.h"
#include "game/bridge/native_callbacks.h"
#include "hosts/common/json_line.h"
#include "hosts/desktop/desktop_session.h"
#include "hosts/desktop/game_area.h"

namespace desktop {
namespace {

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK || key == SDLK_BACKSPACE;
}

// A JSON array of numbers.
std::string numbersJson(std::initializer_list<float> values) {
    std::string out = "[";
    for (float v : values)
        out += (out.size() > 1 ? "," : "") + common::jsonNumber(v);
    return out + "]";
}

} // namespace

// Drains the queue once per call. After a quit, the events still waiting are left unhandled.
void DesktopGame::Impl::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handle(e);
        if (quit)
            return;
    }
}

void DesktopGame::Impl::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(e);
        break;
    case SDL_MOUSEBUTTONDOWN: {
        // A touch screen's fingers come as finger events; a mouse SDL made up from one is not a second copy.
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
            break;
        const engine::Vec2 p = mouse.toWindowPixels(float(e.button.x), float(e.button.y));
        if (replaying)
            break; // the recording plays; overlays and game wait for it
        if (ads->covering())
            ads->mouseDown(p);
        else if (dialogs.isOpen())
            dialogs.mouseDown(p, pixels);
        else if (!botPlaying)
            mouse.buttonDown(float(e.button.x), float(e.button.y));
        break;
    }
    case SDL_MOUSEMOTION:
        if (mouse.held() && e.motion.which != SDL_TOUCH_MOUSEID)
            mouse.motion(float(e.motion.x), float(e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
            break;
        const engine::Vec2 p = mouse.toWindowPixels(float(e.button.x), float(e.button.y));
        if (mouse.held())
            mouse.buttonUp(float(e.button.x), float(e.button.y));
        else if (ads->covering())
            ads->mouseUp(p);
        else if (dialogs.isOpen())
            dialogs.mouseUp(p, pixels);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(e);
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat || replaying)
            break;
        if (isBackKey(e.key.keysym.sym)) {
            // The topmost thing on screen hears the back key; the game only when nothing covers it.
            if (ads->covering())
                ads->escape();
            else if (dialogs.isOpen())
                dialogs.escape();
            else if (!botPlaying) {
                backKeyToGame = true;
                engine::Director::instance().queueKey(engine::KeyCode::Back, true);
            }
        } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
            if (!ads->covering())
                dialogs.enter();
        }
        break;
    case SDL_KEYUP:
        if (isBackKey(e.key.keysym.sym) && backKeyToGame) {
            backKeyToGame = false;
            engine::Director::instance().queueKey(engine::KeyCode::Back, false);
        }
        break;
    default:
        break;
    }
}

// A finger on an overlay presses its buttons as the mouse does; on the game it is a touch of its own.
void DesktopGame::Impl::handleFinger(const SDL_Event& e) {
    const SDL_TouchFingerEvent& f = e.tfinger;
    const engine::Vec2 p = fingers.toWindowPixels(f.x, f.y);
    if (replaying && e.type == SDL_FINGERDOWN)
        return; // the recording plays; overlays and game wait for it
    if (e.type == SDL_FINGERMOTION) {
        fingers.motion(f.fingerId, f.x, f.y);
    } else if (e.type == SDL_FINGERDOWN) {
        if (ads->covering())
            ads->mouseDown(p);
        else if (dialogs.isOpen())
            dialogs.mouseDown(p, pixels);
        else if (!botPlaying)
            fingers.down(f.fingerId, f.x, f.y);
    } else if (fingers.holds(f.fingerId)) {
        fingers.up(f.fingerId, f.x, f.y);
    } else if (ads->covering()) {
        ads->mouseUp(p);
    } else if (dialogs.isOpen()) {
        dialogs.mouseUp(p, pixels);
    }
}

void DesktopGame::Impl::handleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        windowResized();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        if (!replaying) // a replay leaves and comes back when the recording says so
            enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (!replaying)
            enterForeground();
        break;
    case SDL_WINDOWEVENT_LEAVE:
        // A mouse that leaves the window is a finger that left the screen: a cancelled touch.
        mouse.cancel();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        cancelTouches();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Uncovered: draw it all again rather than trust what the window kept.
        if (renderer)
            renderer->invalidate();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        quit = true;
        break;
    default:
        break;
    }
}

void DesktopGame::Impl::windowResized() {
    if (!window || !renderer)
        return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer->sdl(), &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    // A window squeezed to nothing keeps the last size that could be drawn.
    if (pw < 1 || ph < 1)
        return;
    // The game and its overlays draw inside the letterboxed area; the bars stay black.
    const engine::Rect area = gameArea({float(pw), float(ph)});
    const SDL_Rect viewport{int(area.origin.x), int(area.origin.y), int(area.size.width),
                            int(area.size.height)};
    SDL_RenderSetViewport(renderer->sdl(), &viewport);
    renderer->invalidate();
    pixels = area.size;
    // A replay's touches are in the recorded window's pixels: the game keeps that size.
    engine::Director::instance().setWindowSizeInPixels(replayWindow.value_or(pixels));
    if (recorder)
        recorder->windowResized(engine::Director::instance().windowSizeInPixels());
    mouse.setWindow({float(pw), float(ph)}, {float(ww), float(wh)}, area);
    fingers.setArea(area.size);
    ads->setWindowPixels(pixels);
    printEvent(
        common::JsonLine("window")
            .raw("size", numbersJson({float(pw), float(ph)}))
            .raw("game", numbersJson({area.origin.x, area.origin.y, area.size.width, area.size.height})));
}

std::string DesktopGame::Impl::pixelsJson() const {
    return numbersJson({pixels.width, pixels.height});
}

void DesktopGame::Impl::enterBackground() {
    if (backgrounded)
        return;
    backgrounded = true;
    cancelTouches();
    hostEvent("background", [] { native::didEnterBackground(); });
    printEvent(common::JsonLine("background"));
}

void DesktopGame::Impl::touched(engine::TouchPhase phase, int id, engine::Vec2 windowPixels) {
    engine::Director::instance().queueTouch(phase, id, windowPixels);
    // Where a touch began and how it ended, for the page's and the window's tests; not each move.
    static constexpr const char* kPhases[] = {"began", "moved", "ended", "cancelled"};
    if (phase != engine::TouchPhase::Moved)
        printEvent(common::JsonLine("touch")
                       .str("phase", kPhases[int(phase)])
                       .integer("id", id)
                       .raw("at", numbersJson({windowPixels.x, windowPixels.y})));
}

void DesktopGame::Impl::cancelTouches() {
    mouse.cancel();
    fingers.cancel();
}

void DesktopGame::Impl::enterForeground() {
    if (!backgrounded)
        return;
    backgrounded = false;
    hostEvent("foreground", [] { native::willEnterForeground(); });
    printEvent(common::JsonLine("foreground"));
}

} // namespace desktop
