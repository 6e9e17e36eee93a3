/*
 * Asks the exit question through a callback that may outlive its asker, then turns the button
 * pressed into a return to the screen or a single way out.
 */
#include "toolkit/exit_dialog.h"

#include "app/globals.h"
#include "bridge/ad_network.h"
#include "engine/base/log.h"

void ExitDialog::ask(NativeAlert::Callback onAnswer) {
    // A weak pointer, so that a pending answer does not itself keep alive_ in existence and hide
    // that the screen is gone.
    std::weak_ptr<bool> token = alive_;
    NativeAlert::showWithCallback(
        "Glimmoto", "Are You Sure Do you Want To Exit ?", "No", "Yes", "", 100,
        [token, screen = screen_, what = what_, onAnswer = std::move(onAnswer)](int tag, ButtonType button) {
            if (token.expired()) {
                engine::log("%s: answer %d for %s that is gone", screen, button, what);
                return;
            }
            onAnswer(tag, button);
        });
}

void ExitDialog::settle(ButtonType button, const std::function<void()>& wayOut) {
    if (leaving_)
        return;
    if (button == ButtonTypeReturn) {
        AdNetwork::getInstance()->showAdMobBannerAd();
        isExitPopupVisible = false;
        // Set before wayOut runs, so an answer arriving during the exit already meets the check at
        // the top.
        leaving_ = true;
        wayOut();
    } else if (button == ButtonTypeCancel) {
        AdNetwork::getInstance()->showAdMobBannerAd();
        isExitPopupVisible = false;
    }
}
