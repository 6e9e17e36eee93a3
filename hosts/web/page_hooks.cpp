// What the page's script may ask of the game: read and write a setting by name, as a parent
// clearing a stuck flag from the browser console would, and as the page's smoke test does.
//
// The page calls in between frames, from its own script. A request only queues a call that the
// game's loop makes in its next frame, so a settings write runs where every other one does (and
// the copy into IndexedDB it starts comes after it), and the answer goes back to the page's
// promise (page/storage.js) from there.
#include <emscripten.h>
#include <optional>
#include <string>

#include "engine/director/director.h"

namespace {

void answer(int id, bool ok, const std::string& text) {
    EM_ASM(
        {
            if (Module.glimmotoAnswer)
                Module.glimmotoAnswer($0, $1 != 0, UTF8ToString($2));
        },
        id, ok ? 1 : 0, text.c_str());
}

} // namespace

extern "C" {

// value null: a read. The page's strings are copied; the call runs in the next frame.
EMSCRIPTEN_KEEPALIVE void glimmoto_request_setting(int id, const char* key, const char* value) {
    if (!key || !*key) {
        answer(id, false, "a setting needs a name");
        return;
    }
    std::optional<std::string> written;
    if (value) {
        written = value;
    }
    engine::Director::instance().scheduler().scheduleOnce(
        nullptr,
        [id, name = std::string(key), written] {
            auto& settings = engine::Director::instance().settings();
            if (written) {
                answer(id, settings.setString(name, *written), *written);
            } else {
                answer(id, true, settings.getString(name, ""));
            }
        },
        0, "page-request-" + std::to_string(id));
}

} // extern "C"
