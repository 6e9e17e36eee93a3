/*
 * Keeps a list of open dialogs and draws and hit-tests only the one opened last. The layout is not
 * stored: drawing and both mouse handlers recompute it from the dialog and the window size, so
 * after a resize what is seen and what can be clicked still agree. A press remembers a button code
 * in pressed_, and a release on the button with that code closes the dialog, which leaves the list
 * before the callback runs. Code 0 means no button, so real buttons need nonzero codes.
 */
#include "hosts/desktop/dialog_overlay.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "hosts/desktop/overlay_painter.h"

namespace desktop {
namespace {

// Points into the vector, so the result is good only until a dialog is opened or closed.
const Dialog* newestOf(const std::vector<Dialog>& dialogs) {
    return dialogs.empty() ? nullptr : &dialogs.back();
}

int buttonAt(const std::vector<DialogOverlay::Button>& buttons, engine::Vec2 p) {
    for (const auto& b : buttons)
        if (b.box.contains(p))
            return b.code;
    return 0;
}

} // namespace

std::string DialogOverlay::open(Dialog dialog) {
    dialog.id = std::to_string(nextId_++);
    dialogs_.push_back(std::move(dialog));
    // A press begun on the dialog below must not count on this one, whose buttons use the same
    // codes.
    pressed_ = 0;
    // Read from the stored dialog, since the parameter has been moved from.
    return dialogs_.back().id;
}

bool DialogOverlay::dismissNewest(int code) {
    return !dialogs_.empty() && dismiss(dialogs_.back().id, code);
}

bool DialogOverlay::dismiss(const std::string& id, int code) {
    auto it = std::find_if(dialogs_.begin(), dialogs_.end(), [&](const Dialog& d) { return d.id == id; });
    if (it == dialogs_.end())
        return false;
    // Gone before the game hears of it: its answer may open the next dialog.
    dialogs_.erase(it);
    pressed_ = 0;
    if (dismiss_)
        dismiss_(id, code);
    return true;
}

void DialogOverlay::mouseDown(engine::Vec2 pixels, engine::Size window) {
    const Dialog* d = newestOf(dialogs_);
    pressed_ = d ? buttonAt(buttons(*d, window), pixels) : 0;
}

void DialogOverlay::mouseUp(engine::Vec2 pixels, engine::Size window) {
    const Dialog* d = newestOf(dialogs_);
    // The press is used up whatever happens next: a release off the button cancels it, and a
    // second release finds 0.
    const int down = std::exchange(pressed_, 0);
    if (!d || down == 0)
        return;
    if (buttonAt(buttons(*d, window), pixels) == down)
        dismissNewest(down);
}

// Centred in the window: at 1024 x 768 the unit is 1 and the panel is 640 x 390 with its
// lower-left corner at (192, 189).
engine::Rect DialogOverlay::panelRect(engine::Size window) {
    const float u = OverlayPainter::unit(window);
    const float w = std::min(640.0f * u, window.width);
    const float h = std::min(390.0f * u, window.height);
    return {(window.width - w) / 2, (window.height - h) / 2, w, h};
}

std::vector<DialogOverlay::Button> DialogOverlay::buttons(const Dialog& dialog, engine::Size window) {
    // Negative on the left, positive on the right, as the phone's dialogs have them.
    struct Kind {
        const std::string& title;
        int code;
        const char* picture;
    };
    std::vector<Button> out;
    // This order is the order on screen from left to right. A button with an empty title is left
    // out and the others close up around the centre.
    for (const Kind& k :
         {Kind{dialog.cancel, kCancelButton, kCancelPicture}, Kind{dialog.other, kOtherButton, ""},
          Kind{dialog.returnButton, kReturnButton, kReturnPicture}})
        if (!k.title.empty())
            out.push_back({k.title, k.code, {}, k.picture, {}, {}});
    // Below, the width is divided by the number of buttons.
    if (out.empty())
        return out;
    const engine::Rect panel = panelRect(window);
    const float u = OverlayPainter::unit(window);
    const float gap = 28 * u;
    // About 5 cm by 4 on a ten-inch tablet at full screen: a child's whole fingertip fits.
    const float h = 200 * u;
    const float n = static_cast<float>(out.size());
    // On a panel 640 wide, three buttons get (640 - 28 * 4) / 3 = 176 each; two could have 278 and
    // are held to 250.
    const float w = std::min(250.0f * u, (panel.size.width - gap * (n + 1)) / n);
    float x = panel.midX() - (w * n + gap * (n - 1)) / 2;
    for (auto& b : out) {
        b.box = {x, panel.minY() + 24 * u, w, h};
        // The picture above the words, as large as the button leaves room for.
        const float side = std::min(140 * u, w - 16 * u);
        b.pictureBox = {b.box.midX() - side / 2, b.box.maxY() - 8 * u - side, side, side};
        b.titleAt = {b.box.midX(), b.box.minY() + 30 * u};
        if (b.picture.empty())
            b.titleAt.y = b.box.midY();
        x += w + gap;
    }
    return out;
}

void DialogOverlay::draw(OverlayPainter& painter, engine::DrawList& out, engine::Size window) const {
    const Dialog* d = newestOf(dialogs_);
    if (!d)
        return;
    const float u = OverlayPainter::unit(window);
    painter.rect(out, {0, 0, window.width, window.height}, {0, 0, 0, 150});
    const engine::Rect panel = panelRect(window);
    const float edge = 4 * u;
    // The border is the whole panel in one colour with a smaller one painted over it.
    painter.rect(out, panel, {255, 196, 40, 255});
    painter.rect(
        out,
        {panel.minX() + edge, panel.minY() + edge, panel.size.width - 2 * edge, panel.size.height - 2 * edge},
        {255, 250, 235, 255});
    const float textWidth = panel.size.width - 40 * u;
    painter.text(out, d->title, 40 * u, {panel.midX(), panel.maxY() - 46 * u}, {200, 60, 30, 255}, textWidth);
    painter.text(out, d->message, 26 * u, {panel.midX(), panel.maxY() - 104 * u}, {40, 40, 60, 255},
                 textWidth);
    for (const auto& b : buttons(*d, window)) {
        // Stays dark while the pointer slides off, because moving it does not touch pressed_.
        const bool down = pressed_ == b.code;
        const engine::Color4 fill = b.code == kReturnButton   ? engine::Color4{60, 170, 70, 255}
                                    : b.code == kCancelButton ? engine::Color4{210, 70, 60, 255}
                                                              : engine::Color4{90, 110, 200, 255};
        painter.rect(out, b.box,
                     down ? engine::Color4{std::uint8_t(fill.r / 2), std::uint8_t(fill.g / 2),
                                           std::uint8_t(fill.b / 2), 255}
                          : fill);
        if (!b.picture.empty())
            painter.picture(out, b.picture, b.pictureBox,
                            down ? engine::Color4{160, 160, 160, 255} : engine::Color4{255, 255, 255, 255});
        painter.text(out, b.title, 34 * u, b.titleAt, {255, 255, 255, 255}, b.box.size.width - 8 * u);
    }
}

} // namespace desktop
