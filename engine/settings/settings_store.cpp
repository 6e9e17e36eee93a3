/*
 * Looks a key up in a map of typed values and converts what it finds to the type asked for. The
 * numeric readers share one template; a missing key or a value of the wrong kind gives the
 * fallback.
 */
#include "engine/settings/settings_store.h"

namespace engine {
namespace {

template <class T>
T number(const std::map<std::string, SettingValue>& values, const std::string& key, T fallback) {
    const auto it = values.find(key);
    if (it == values.end()) {
        return fallback;
    }
    // Plain C++ conversions: a stored 2.7 reads as the int 2, and 0.5 reads as true.
    if (const auto* b = std::get_if<bool>(&it->second)) {
        return T(*b);
    }
    if (const auto* i = std::get_if<int>(&it->second)) {
        return T(*i);
    }
    if (const auto* f = std::get_if<float>(&it->second)) {
        return T(*f);
    }
    // Only a string gets this far; its text is not parsed, so "5" does not read as 5.
    return fallback;
}

} // namespace

bool readBool(const std::map<std::string, SettingValue>& values, const std::string& key, bool fallback) {
    return number<bool>(values, key, fallback);
}

int readInt(const std::map<std::string, SettingValue>& values, const std::string& key, int fallback) {
    return number<int>(values, key, fallback);
}

float readFloat(const std::map<std::string, SettingValue>& values, const std::string& key, float fallback) {
    return number<float>(values, key, fallback);
}

std::string readString(const std::map<std::string, SettingValue>& values, const std::string& key,
                       const std::string& fallback) {
    const auto it = values.find(key);
    if (it == values.end()) {
        return fallback;
    }
    if (const auto* s = std::get_if<std::string>(&it->second)) {
        return *s;
    }
    return fallback;
}

} // namespace engine
