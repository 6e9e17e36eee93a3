#pragma once
// Typed persistent key-value settings. Missing keys read as the default given. Every write is
// durable when the call returns.
#include <map>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool getBool(const std::string& key, bool fallback = false) = 0;
    virtual int getInt(const std::string& key, int fallback = 0) = 0;
    virtual float getFloat(const std::string& key, float fallback = 0.0f) = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = {}) = 0;

    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;

    // Writes are already durable; kept so callers can say "flush" where the game does.
    virtual void flush() {}
};

// Lives in memory only (tests, and the fallback when no writable directory exists).
class MemorySettingsStore : public SettingsStore {
public:
    bool getBool(const std::string& key, bool fallback) override;
    int getInt(const std::string& key, int fallback) override;
    float getFloat(const std::string& key, float fallback) override;
    std::string getString(const std::string& key, const std::string& fallback) override;
    void setBool(const std::string& key, bool value) override { values_[key] = value; }
    void setInt(const std::string& key, int value) override { values_[key] = value; }
    void setFloat(const std::string& key, float value) override { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) override { values_[key] = value; }

private:
    std::map<std::string, std::variant<bool, int, float, std::string>> values_;
};

} // namespace engine
