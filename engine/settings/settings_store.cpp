#include "engine/settings/settings_store.h"

namespace engine {
namespace {

// Numbers read across types (an int stored, a float asked for) as a key-value store would.
template <class T, class Values> T number(const Values& values, const std::string& key, T fallback) {
    const auto it = values.find(key);
    if (it == values.end()) {
        return fallback;
    }
    if (const auto* b = std::get_if<bool>(&it->second)) {
        return T(*b);
    }
    if (const auto* i = std::get_if<int>(&it->second)) {
        return T(*i);
    }
    if (const auto* f = std::get_if<float>(&it->second)) {
        return T(*f);
    }
    return fallback;
}

} // namespace

bool MemorySettingsStore::getBool(const std::string& key, bool fallback) {
    return number<bool>(values_, key, fallback);
}

int MemorySettingsStore::getInt(const std::string& key, int fallback) {
    return number<int>(values_, key, fallback);
}

float MemorySettingsStore::getFloat(const std::string& key, float fallback) {
    return number<float>(values_, key, fallback);
}

std::string MemorySettingsStore::getString(const std::string& key, const std::string& fallback) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (const auto* s = std::get_if<std::string>(&it->second)) {
        return *s;
    }
    return fallback;
}

} // namespace engine
