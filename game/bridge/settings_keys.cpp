/*
 * Reads typed settings from the director's store, falling back to each key's own default, and
 * flushes the store after writes.
 */
#include "bridge/settings_keys.h"

#include "engine/base/log.h"
#include "engine/director/director.h"

namespace {

engine::SettingsStore& store() {
    return engine::Director::instance().settings();
}

} // namespace

bool BoolSetting::read() const {
    return store().getBool(name, false);
}

float FloatSetting::read() const {
    return read(unset);
}

float FloatSetting::read(float whenUnset) const {
    return store().getFloat(name, whenUnset);
}

// A stored value equal to unset cannot be told apart from a key that was never written.
int IntSetting::read() const {
    return store().getInt(name, unset);
}

void flushAfterWriting(const std::string& key) {
    if (store().flush())
        return;
    // firstReport gets a text containing the key, so each key is reported separately.
    if (engine::Director::instance().firstReport("settings not on disk: " + key))
        engine::log("settings: \"%s\" is not on disk yet; kept in memory until the store takes it",
                    key.c_str());
}
