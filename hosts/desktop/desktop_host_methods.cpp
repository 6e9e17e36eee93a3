// The host activity's static methods as the desktop answers them.
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/base/log.h"
#include "game/bridge/native_callbacks.h"
#include "hosts/common/json_line.h"
#include "hosts/common/trace_lines.h"
#include "hosts/desktop/desktop_session.h"

namespace desktop {
namespace {

// A missing argument becomes empty text, so a call with too few arguments still reaches its
// handler's own checks instead of reading past the end of the list.
std::string stringArg(const std::vector<platform::HostArg>& args, std::size_t i) {
    return i < args.size() ? common::hostArgText(args[i]) : std::string();
}

} // namespace

// Each handler is keyed by class, method name and JNI signature, and answers with text: empty for
// the void methods, the dialog's id for the alert. The handlers capture this, so the table must
// not be called once the Impl is gone.
void DesktopGame::Impl::installHostMethods() {
    const std::string activity = native::activityClassPath();
    const std::string alert = native::alertClassPath();
    host.add(activity, "GameClose", "()V", [this](const auto&) {
        engine::log("GameClose: leaving");
        // Raising the flag is all that happens here: the call comes from inside the game, so
        // nothing is torn down beneath it.
        quit = true;
        return std::optional<std::string>{""};
    });
    host.add(activity, "callShare", "(Ljava/lang/String;)V",
             [this](const std::vector<platform::HostArg>& args) {
                 share(stringArg(args, 0));
                 return std::optional<std::string>{""};
             });
    host.add(alert, "showNativeAlert",
             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
             "Ljava/lang/String;",
             [this](const std::vector<platform::HostArg>& args) {
                 Dialog d{{},
                          stringArg(args, 0),
                          stringArg(args, 1),
                          stringArg(args, 2),
                          stringArg(args, 3),
                          stringArg(args, 4)};
                 // The dialog is opened before anything is reported because both lines below carry
                 // the id that open() hands out. The game gets the same id back, and
                 // native::alertDidDismiss later names the dialog by it.
                 std::string id = dialogs.open(d);
                 trace(common::alertLine(id, args));
                 printEvent(common::JsonLine("alert")
                                .str("id", id)
                                .str("title", d.title)
                                .str("message", d.message)
                                .str("cancel", d.cancel)
                                .str("return", d.returnButton)
                                .str("other", d.other));
                 return std::optional<std::string>{id};
             });
}

void DesktopGame::Impl::share(const std::string& argument) {
    // The game names its picture inside the writable folder ("/HomeScreen.png"); only the file
    // name counts, so the argument can never point elsewhere.
    const std::string name = std::filesystem::path(argument).filename().string();
    // filename() gives empty text for a path ending in a slash and keeps the dots of "pics/..", so
    // these three names would stand for a folder rather than a picture.
    if (name.empty() || name == "." || name == "..") {
        engine::log("share: nothing to share in '%s'", argument.c_str());
        return;
    }
    const std::string path = dataDir + "/" + name;
    std::error_code ec;
    // With an error_code the test does not throw: a missing file, a folder and a failed lookup all
    // come out as false and end in the log.
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine::log("share: %s does not exist", path.c_str());
        return;
    }
    // Kept where it is: the player finds it there after the game closes.
    engine::log("share: %s", path.c_str());
    // The event is printed before the opener is started, so it does not depend on whether a viewer
    // can be launched.
    printEvent(common::JsonLine("share").str("path", path));
    handoff.openFile(path);
}

} // namespace desktop
