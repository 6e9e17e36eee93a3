#pragma once
// The host's native dialog, drawn over the game in the window: a dimmed backdrop, a panel with
// the title, the message and up to three buttons. The game's one question is whether to leave,
// so the buttons say it in pictures too, for a child who cannot read: a house on the positive
// answer (leave for home), an arrow curling back into the game on the negative one. Buttons are
// big enough for a child's finger. While a dialog is open the game gets no touches.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/render/draw_list.h"

namespace desktop {

class OverlayPainter;

// The platform's dialog button codes, as the game's alert bridge reads them.
inline constexpr int kReturnButton = -1; // positive: the return title ("Yes")
inline constexpr int kCancelButton = -2; // negative: the cancel title ("No")
inline constexpr int kOtherButton = -3;  // neutral: the other title, and Escape

struct Dialog {
    std::string id;
    std::string title;
    std::string message;
    std::string cancel;
    std::string returnButton;
    std::string other;
};

class DialogOverlay {
public:
    using Dismiss = std::function<void(const std::string& id, int code)>;
    struct Button {
        std::string title;
        int code = 0;
        engine::Rect box;    // window pixels, origin lower-left
        std::string picture; // from the asset pack; empty: words only
        engine::Rect pictureBox;
        engine::Vec2 titleAt; // the centre of its words
    };
    static constexpr const char* kReturnPicture = "DialogHome.png";
    static constexpr const char* kCancelPicture = "DialogBack.png";

    explicit DialogOverlay(Dismiss dismiss) : dismiss_(std::move(dismiss)) {}

    // Returns the new dialog's id, unique for this run.
    std::string open(Dialog dialog);
    bool isOpen() const { return !dialogs_.empty(); }
    const std::vector<Dialog>& dialogs() const { return dialogs_; }
    // Closes the newest dialog with a button code; false when none is open.
    bool dismissNewest(int code);
    // Closes the dialog with this id (a replayed answer); false when it is not open.
    bool dismiss(const std::string& id, int code);

    // Input for the newest dialog, in window pixels (origin lower-left). A button fires when the
    // mouse is pressed and released on it.
    void mouseDown(engine::Vec2 pixels, engine::Size window);
    void mouseUp(engine::Vec2 pixels, engine::Size window);
    void escape() { dismissNewest(kOtherButton); }
    void enter() {
        if (isOpen() && !dialogs_.back().returnButton.empty())
            dismissNewest(kReturnButton);
    }

    void draw(OverlayPainter& painter, engine::DrawList& out, engine::Size window) const;

    // Layout, for drawing and hit tests alike.
    static engine::Rect panelRect(engine::Size window);
    static std::vector<Button> buttons(const Dialog& dialog, engine::Size window);

private:
    Dismiss dismiss_;
    std::vector<Dialog> dialogs_;
    int nextId_ = 1;
    int pressed_ = 0; // code of the button under a held mouse; 0 none
};

} // namespace desktop
