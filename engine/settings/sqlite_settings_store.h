#pragma once
// The settings store as an SQLite file.
//
// It tells damage from a passing failure. A file SQLite reports as not a database or corrupt (or
// one holding somebody else's table) is moved aside under a name of its own, the rows SQLite can
// still recover are carried into a fresh store, and one line is logged. A store that is locked,
// on a full disk or a read-only file system, or whose side files cannot be opened stays where it
// is: reads answer from what can be read (a file that cannot be written is opened read-only), new
// values are kept in memory (and read back from there), the cause is logged once, and every later
// write or flush tries to write them through. A write is acknowledged only when every value reads
// back as written inside its transaction; a value no store can hold (not a number, longer than a
// row may be) is refused with one log line and not kept.
#include <map>
#include <memory>
#include <string>

#include "engine/settings/settings_store.h"

struct sqlite3;

namespace engine {

// The store's file in a data folder, the one name every host uses.
inline constexpr const char* kSettingsFileName = "settings.sqlite";
// dir joined with kSettingsFileName, whether or not dir ends in '/'.
std::string settingsPath(const std::string& dir);

class SqliteSettingsStore : public SettingsStore {
public:
    // Null only when the folder for path does not exist.
    static std::unique_ptr<SqliteSettingsStore> open(const std::string& path);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    bool getBool(const std::string& key, bool fallback) override;
    int getInt(const std::string& key, int fallback) override;
    float getFloat(const std::string& key, float fallback) override;
    std::string getString(const std::string& key, const std::string& fallback) override;
    bool setBool(const std::string& key, bool value) override;
    bool setInt(const std::string& key, int value) override;
    bool setFloat(const std::string& key, float value) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool flush() override;
    bool hasPending() const override { return !pending_.empty(); }

    // Values that are waiting in memory for the disk to take them.
    std::size_t pendingCount() const { return pending_.size(); }

    // How long a call waits for another process's lock: at start-up, and later.
    static constexpr int kStartupWaitMs = 2000;
    static constexpr int kWaitMs = 250;
    // A recovered store waits under this name beside the damaged one until it is whole.
    static constexpr const char* kRecoveredSuffix = ".recovered";

private:
    enum class Lookup { Missing, Number, Text };

    explicit SqliteSettingsStore(std::string path) : path_(std::move(path)) {}
    // Opens and checks the file unless that is done already; false while it cannot be used.
    bool connect(int waitMs);
    void disconnect();
    void openForReading(bool locked);
    static std::size_t maxRowBytes();
    bool refuse(const std::string& key, const char* why);
    void startAfresh(const std::string& why);
    void keepRecovered(std::map<std::string, SettingValue>& rows);
    void finishInterruptedRecovery();
    static bool writeStoreFile(const std::string& path, const std::map<std::string, SettingValue>& rows,
                               std::string& why);
    bool put(const std::string& key, SettingValue value);
    bool writeThrough();
    Lookup lookup(const std::string& key, double& number, std::string& text);
    void reportOnce(const std::string& cause);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false; // db_ answers reads only, while the file cannot be written
    std::map<std::string, SettingValue> pending_;
    bool reported_ = false;
};

} // namespace engine
