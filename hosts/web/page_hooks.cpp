// What the page's script may ask of the game: read and write a setting by name, as a parent
// clearing a stuck flag from the browser console would, and as the page's smoke test does.
#include <emscripten.h>
#include <string>

#include "engine/director/director.h"

namespace {
std::string lastRead; // lives until the next call, so the page can copy it out
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int glimmoto_set_setting(const char* key, const char* value) {
    if (!key || !value || !*key)
        return 0;
    return engine::Director::instance().settings().setString(key, value) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* glimmoto_get_setting(const char* key) {
    lastRead = key ? engine::Director::instance().settings().getString(key, "") : std::string();
    return lastRead.c_str();
}

} // extern "C"
