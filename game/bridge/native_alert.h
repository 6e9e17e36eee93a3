#pragma once
#include <functional>
#include <string>

// How the exit dialog ended, as the game sees it.
enum ButtonType : int {
    ButtonTypeReturn = 1,  // "Yes", the confirming button
    ButtonTypeCancel = -1, // "No"
    ButtonTypeOther = 0,
};

class NativeAlert {
public:
    using Callback = std::function<void(int tag, ButtonType button)>;

    static void showWithCallback(std::string title, std::string message, std::string cancelButtonTitle,
                                 std::string returnButtonTitle, std::string otherButtonTitle, int tag,
                                 Callback callback);
    // The host's dismissal: -1 positive button, -2 negative, anything else another way.
    static void alertDidDismiss(const std::string& alertId, int button);
    // Dialogs shown and not yet dismissed.
    static std::size_t pendingCount();
    // Forgets every open dialog without calling back (a host starting a fresh world).
    static void clearPending();
};
