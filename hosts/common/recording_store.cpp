/*
 * Passes each typed write to the wrapped store first, then hands the tracer one JSON line with the
 * key, type, value and outcome. The four setters differ only in the inner call and in the value
 * field they add through a callback to traceWrite. Each returns the inner store's result
 * unchanged, so a caller sees the same answer as without the trace.
 */
#include "hosts/common/recording_store.h"

namespace common {

// "written" says whether the value reached the disk; a store that could not write keeps it in memory.
void RecordingStore::traceWrite(const std::string& key, const char* type, bool written,
                                const std::function<void(JsonLine&)>& value) const {
    JsonLine line("store");
    line.str("op", "set").str("key", key).str("type", type);
    // The setter's callback adds the value here, between type and written, with the method for its
    // type.
    value(line);
    line.boolean("written", written);
    trace_(line);
}

bool RecordingStore::setBool(const std::string& key, bool value) {
    const bool written = inner_->setBool(key, value);
    traceWrite(key, "bool", written, [&](JsonLine& l) { l.boolean("value", value); });
    return written;
}

bool RecordingStore::setInt(const std::string& key, int value) {
    const bool written = inner_->setInt(key, value);
    traceWrite(key, "int", written, [&](JsonLine& l) { l.integer("value", value); });
    return written;
}

bool RecordingStore::setFloat(const std::string& key, float value) {
    const bool written = inner_->setFloat(key, value);
    traceWrite(key, "float", written, [&](JsonLine& l) { l.numFloat("value", value); });
    return written;
}

bool RecordingStore::setString(const std::string& key, const std::string& value) {
    const bool written = inner_->setString(key, value);
    traceWrite(key, "string", written, [&](JsonLine& l) { l.str("value", value); });
    return written;
}

} // namespace common
