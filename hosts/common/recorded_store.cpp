/*
 * Wraps a settings store and keeps replayed_, a model of what the replay's store would hold at the
 * same moment. Each getter asks the real store, asks the model with the same fallback, and lets
 * read() record the value if the two differ. Setters update the model as well as the real store,
 * so values written in this session are not recorded when read back.
 */
#include "hosts/common/recorded_store.h"

#include <cstring>

namespace common {
namespace {

// Keys and texts go into a line of words: a key with a blank, or a text over two lines, cannot.
bool oneWord(const std::string& s) {
    return !s.empty() && s.find_first_of(" \t\r\n") == std::string::npos;
}

} // namespace

void RecordedStore::read(const std::string& key, const char* type, const engine::SettingValue& value,
                         bool same, const std::string& text) {
    // A value that cannot stand in a line leaves replayed_ untouched too, so the model does not
    // claim a value the recording lacks.
    if (same || !oneWord(key) || text.find_first_of("\r\n") != std::string::npos)
        return;
    // Remembering the value keeps it from being recorded twice. If the real store holds 5 and the
    // model nothing, getInt(key, 0) compares 5 with 0 and records 5; the next read compares 5 with
    // 5 and records nothing.
    replayed_[key] = value;
    recorder_.storeHas(key, type, text);
}

bool RecordedStore::getBool(const std::string& key, bool fallback) {
    const bool value = inner_->getBool(key, fallback);
    // Using the caller's fallback on both sides means a key absent from both stores compares equal
    // and is not recorded.
    read(key, "bool", value, value == engine::readBool(replayed_, key, fallback), value ? "true" : "false");
    return value;
}

int RecordedStore::getInt(const std::string& key, int fallback) {
    const int value = inner_->getInt(key, fallback);
    read(key, "int", value, value == engine::readInt(replayed_, key, fallback), std::to_string(value));
    return value;
}

float RecordedStore::getFloat(const std::string& key, float fallback) {
    const float value = inner_->getFloat(key, fallback);
    const float replayed = engine::readFloat(replayed_, key, fallback);
    // Bit for bit: a NaN read is the same NaN, and -0 is not 0.
    const bool same = std::memcmp(&value, &replayed, sizeof value) == 0;
    read(key, "float", value, same, recordedNumber(value));
    return value;
}

std::string RecordedStore::getString(const std::string& key, const std::string& fallback) {
    std::string value = inner_->getString(key, fallback);
    read(key, "string", value, value == engine::readString(replayed_, key, fallback), value);
    return value;
}

bool RecordedStore::setBool(const std::string& key, bool value) {
    // The model takes the value whatever inner_ returns.
    replayed_[key] = value;
    return inner_->setBool(key, value);
}

bool RecordedStore::setInt(const std::string& key, int value) {
    replayed_[key] = value;
    return inner_->setInt(key, value);
}

bool RecordedStore::setFloat(const std::string& key, float value) {
    replayed_[key] = value;
    return inner_->setFloat(key, value);
}

bool RecordedStore::setString(const std::string& key, const std::string& value) {
    replayed_[key] = value;
    return inner_->setString(key, value);
}

} // namespace common
