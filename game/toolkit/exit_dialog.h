#pragma once
// The "do you want to exit" question a screen asks in a native dialog (the title screen, every
// level's control panel). The host may answer after the screen is gone, so the answer reaches the
// screen only while this object, a member of the screen, lives; a late one is logged.
//
//     ExitDialog exitDialog{"MainScreen", "a title screen"};
//     exitDialog.ask([this](int tag, ButtonType button) { onNativeAlertDismissed(tag, button); });
//     ...
//     void onNativeAlertDismissed(int, ButtonType button) { exitDialog.settle(button, [] { leave(); }); }
#include <functional>
#include <memory>

#include "bridge/native_alert.h"

class ExitDialog {
public:
    // A late answer is logged as "<screen>: answer <button> for <what> that is gone".
    ExitDialog(const char* screen, const char* what) : screen_(screen), what_(what) {}

    // Shows the dialog (tag 100); its answer goes to onAnswer while this object lives.
    void ask(NativeAlert::Callback onAnswer);

    // What either screen does with an answer: "Yes" and "No" show the banner again and mark the
    // dialog closed, "Yes" then takes the way out, once. Any answer after that is ignored (a second
    // "Yes", a late "No"); other buttons do nothing.
    void settle(ButtonType button, const std::function<void()>& wayOut);

private:
    const char* screen_;
    const char* what_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool leaving_ = false;
};
