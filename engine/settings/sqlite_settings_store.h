#pragma once
// The settings store as an SQLite file. A damaged or foreign file in its place is renamed aside
// with one log line and a fresh store starts.
#include <memory>
#include <string>

#include "engine/settings/settings_store.h"

struct sqlite3;

namespace engine {

class SqliteSettingsStore : public SettingsStore {
public:
    // Null only when not even a fresh file can be created at path.
    static std::unique_ptr<SqliteSettingsStore> open(const std::string& path);
    ~SqliteSettingsStore() override;

    bool getBool(const std::string& key, bool fallback) override;
    int getInt(const std::string& key, int fallback) override;
    float getFloat(const std::string& key, float fallback) override;
    std::string getString(const std::string& key, const std::string& fallback) override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;

private:
    explicit SqliteSettingsStore(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

} // namespace engine
