/*
 * Shows native dialogs through the host and routes each answer back to the callback that was given
 * with it. The host returns an identifier for the dialog, the table keeps tag and callback under
 * it, and alertDidDismiss looks them up, removes them and makes the call.
 */
#include "bridge/native_alert.h"

#include <unordered_map>
#include <utility>

#include "app/globals.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"

namespace {

using Pending = std::unordered_map<std::string, std::pair<int, NativeAlert::Callback>>;

// Built on first use, so it does not depend on the order in which static objects are initialized.
Pending& pending() {
    static Pending table;
    return table;
}

// The two sides number buttons differently: the host's -1 is the confirming button, while -1 in
// ButtonType is Cancel. Codes must therefore be mapped here and never cast.
ButtonType fromHostCode(int button) {
    switch (button) {
    case -1:
        return ButtonTypeReturn;
    case -2:
        return ButtonTypeCancel;
    default:
        return ButtonTypeOther;
    }
}

} // namespace

void NativeAlert::showWithCallback(std::string title, std::string message, std::string cancelButtonTitle,
                                   std::string returnButtonTitle, std::string otherButtonTitle, int tag,
                                   Callback callback) {
    const std::optional<std::string> alertId = platform::host().callStaticMethod(
        AlertHelperClassName, "showNativeAlert",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
        "Ljava/lang/String;",
        {std::move(title), std::move(message), std::move(cancelButtonTitle), std::move(returnButtonTitle),
         std::move(otherButtonTitle)});
    if (!alertId)
        return; // the host has no dialog helper

    engine::log("nativeAlert showing %s", alertId->c_str());
    // Without a callback nothing is stored, so the later dismissal finds no entry and is ignored.
    if (!callback)
        return;
    // An identifier that is still in the table has its old tag and callback replaced.
    auto& entry = pending()[*alertId];
    entry.first = tag;
    entry.second = std::move(callback);
}

void NativeAlert::alertDidDismiss(const std::string& alertId, int button) {
    auto it = pending().find(alertId);
    // Reached for a repeated dismissal, or for a dialog forgotten by clearPending.
    if (it == pending().end())
        return;

    const int tag = it->second.first;
    Callback callback = std::move(it->second.second);
    // Erased before the call: a dialog the callback opens keeps its entry even if the host reuses
    // the identifier, and a repeated dismissal cannot reach the callback twice.
    pending().erase(it);

    const ButtonType type = fromHostCode(button);
    engine::log("nativeAlert alertDidDismiss %i (%s) with %i", tag, alertId.c_str(), static_cast<int>(type));
    if (callback)
        callback(tag, type);
}

// Counts only dialogs that were shown with a callback.
std::size_t NativeAlert::pendingCount() {
    return pending().size();
}

void NativeAlert::clearPending() {
    pending().clear();
}
