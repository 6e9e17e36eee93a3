/*
 * Wraps a settings store: each setter writes to the inner store first and traces second, so a
 * write that throws leaves no trace line.
 */
#include "hosts/headless/recording_store.h"

namespace headless {

// Starts the line the setters share; each adds its own value. The type word tells apart values
// that may print alike, such as int 1 and float 1.
JsonLine RecordingStore::write(const std::string& key, const char* type) const {
    JsonLine line("store");
    line.str("op", "set").str("key", key).str("type", type);
    return line;
}

void RecordingStore::setBool(const std::string& key, bool value) {
    inner_->setBool(key, value);
    trace_(write(key, "bool").boolean("value", value));
}

void RecordingStore::setInt(const std::string& key, int value) {
    inner_->setInt(key, value);
    trace_(write(key, "int").integer("value", value));
}

void RecordingStore::setFloat(const std::string& key, float value) {
    inner_->setFloat(key, value);
    trace_(write(key, "float").numFloat("value", value));
}

void RecordingStore::setString(const std::string& key, const std::string& value) {
    inner_->setString(key, value);
    trace_(write(key, "string").str("value", value));
}

} // namespace headless
