#pragma once
// Typed persistent key-value settings. Missing keys read as the default given. A write returns
// true only when the value is durable; a store that cannot write keeps the value in memory, reads
// it back from there and writes it through later.
#include <map>
#include <string>
#include <variant>

namespace engine {

using SettingValue = std::variant<bool, int, float, std::string>;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool getBool(const std::string& key, bool fallback = false) = 0;
    virtual int getInt(const std::string& key, int fallback = 0) = 0;
    virtual float getFloat(const std::string& key, float fallback = 0.0f) = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = {}) = 0;

    // True when the value reached the disk (or, for a store that only lives in memory, was kept).
    virtual bool setBool(const std::string& key, bool value) = 0;
    virtual bool setInt(const std::string& key, int value) = 0;
    virtual bool setFloat(const std::string& key, float value) = 0;
    virtual bool setString(const std::string& key, const std::string& value) = 0;

    // Writes through what an earlier failed write kept in memory; true when nothing is left over.
    // With nothing kept, it does nothing.
    virtual bool flush() { return true; }
    // Whether values are waiting in memory for flush() to write them.
    virtual bool hasPending() const { return false; }
};

// Reads a typed value out of a map of values: numbers read across numeric types, as a key-value
// store would; a string is only a string.
bool readBool(const std::map<std::string, SettingValue>& values, const std::string& key, bool fallback);
int readInt(const std::map<std::string, SettingValue>& values, const std::string& key, int fallback);
float readFloat(const std::map<std::string, SettingValue>& values, const std::string& key, float fallback);
std::string readString(const std::map<std::string, SettingValue>& values, const std::string& key,
                       const std::string& fallback);

// Lives in memory only (tests, and the fallback when no writable directory exists).
class MemorySettingsStore : public SettingsStore {
public:
    bool getBool(const std::string& key, bool fallback) override { return readBool(values_, key, fallback); }
    int getInt(const std::string& key, int fallback) override { return readInt(values_, key, fallback); }
    float getFloat(const std::string& key, float fallback) override {
        return readFloat(values_, key, fallback);
    }
    std::string getString(const std::string& key, const std::string& fallback) override {
        return readString(values_, key, fallback);
    }
    bool setBool(const std::string& key, bool value) override { return keep(key, value); }
    bool setInt(const std::string& key, int value) override { return keep(key, value); }
    bool setFloat(const std::string& key, float value) override { return keep(key, value); }
    bool setString(const std::string& key, const std::string& value) override { return keep(key, value); }

private:
    bool keep(const std::string& key, SettingValue value) {
        values_[key] = std::move(value);
        return true;
    }
    std::map<std::string, SettingValue> values_;
};

} // namespace engine
