#include "engine/settings/sqlite_settings_store.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <sqlite3.h>

#include "engine/base/log.h"

namespace engine {
namespace {

// A statement prepared for one call; keys and values always travel as bound parameters.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void bind(int i, const std::string& text) {
        sqlite3_bind_text(stmt_, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kSelect = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kUpsert = "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens path and checks it is a usable settings database; on failure why says what is wrong.
sqlite3* openChecked(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        // Checked before anything is written, so a file moved aside keeps its bytes.
        bool ok = false;
        {
            Statement check(db, "PRAGMA quick_check");
            ok = check && sqlite3_step(check.get()) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) == "ok";
        }
        // A foreign table of the same name fails the prepares.
        ok = ok && exec(db, kSchema) && Statement(db, kSelect) && Statement(db, kUpsert);
        // WAL with FULL sync: a write is on disk when its call returns, even across power loss.
        ok = ok && exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=FULL");
        if (ok) {
            return db;
        }
    }
    why = db ? sqlite3_errmsg(db) : "out of memory";
    if (why == "not an error") {
        why = "unexpected contents";
    }
    sqlite3_close(db);
    return nullptr;
}

void moveAside(const std::string& from, const std::string& to) {
    std::rename(from.c_str(), to.c_str());
}

} // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::string& path) {
    std::string why;
    sqlite3* db = openChecked(path, why);
    std::error_code ec;
    if (!db && !std::filesystem::exists(path, ec)) {
        log("settings store %s cannot be created (%s)", path.c_str(), why.c_str());
        return nullptr;
    }
    if (!db) {
        // Keep the damaged file for inspection and start over; the game must not lose a launch to it.
        const std::string aside = path + ".damaged";
        moveAside(path, aside);
        moveAside(path + "-wal", aside + "-wal");
        std::remove((path + "-shm").c_str());
        log("settings store %s is damaged (%s); moved to %s, starting a fresh one", path.c_str(), why.c_str(),
            aside.c_str());
        db = openChecked(path, why);
        if (!db) {
            log("settings store %s cannot be created (%s)", path.c_str(), why.c_str());
            return nullptr;
        }
    }
    std::unique_ptr<SqliteSettingsStore> store(new (std::nothrow) SqliteSettingsStore(db));
    if (!store) {
        sqlite3_close(db);
    }
    return store;
}

SqliteSettingsStore::~SqliteSettingsStore() {
    sqlite3_close(db_);
}

namespace {

enum class Found { Missing, Number, Text };

// Looks the key up; numbers come back as a double, text as a string.
Found lookup(sqlite3* db, const std::string& key, double& number, std::string& text) {
    Statement st(db, kSelect);
    if (!st) {
        return Found::Missing;
    }
    st.bind(1, key);
    if (sqlite3_step(st.get()) != SQLITE_ROW) {
        return Found::Missing;
    }
    switch (sqlite3_column_type(st.get(), 1)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        number = sqlite3_column_double(st.get(), 1);
        return Found::Number;
    case SQLITE_TEXT:
        text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)),
                    std::size_t(sqlite3_column_bytes(st.get(), 1)));
        return Found::Text;
    default:
        return Found::Missing;
    }
}

template <class Bind> void store(sqlite3* db, const std::string& key, const char* type, Bind bindValue) {
    Statement st(db, kUpsert);
    int rc = SQLITE_ERROR;
    if (st) {
        st.bind(1, key);
        st.bind(2, type);
        bindValue(st.get());
        rc = sqlite3_step(st.get());
    }
    if (rc != SQLITE_DONE) {
        log("settings store: cannot write %s (%s)", key.c_str(), sqlite3_errmsg(db));
    }
}

} // namespace

bool SqliteSettingsStore::getBool(const std::string& key, bool fallback) {
    double n = 0;
    std::string s;
    return lookup(db_, key, n, s) == Found::Number ? n != 0 : fallback;
}

int SqliteSettingsStore::getInt(const std::string& key, int fallback) {
    double n = 0;
    std::string s;
    if (lookup(db_, key, n, s) != Found::Number || !(std::fabs(n) < 2147483647.0)) {
        return fallback;
    }
    return int(n);
}

float SqliteSettingsStore::getFloat(const std::string& key, float fallback) {
    double n = 0;
    std::string s;
    return lookup(db_, key, n, s) == Found::Number ? float(n) : fallback;
}

std::string SqliteSettingsStore::getString(const std::string& key, const std::string& fallback) {
    double n = 0;
    std::string s;
    return lookup(db_, key, n, s) == Found::Text ? s : fallback;
}

void SqliteSettingsStore::setBool(const std::string& key, bool value) {
    store(db_, key, "bool", [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value ? 1 : 0); });
}

void SqliteSettingsStore::setInt(const std::string& key, int value) {
    store(db_, key, "int", [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

void SqliteSettingsStore::setFloat(const std::string& key, float value) {
    store(db_, key, "float", [&](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, double(value)); });
}

void SqliteSettingsStore::setString(const std::string& key, const std::string& value) {
    store(db_, key, "string", [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
    });
}

} // namespace engine
