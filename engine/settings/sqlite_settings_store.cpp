/*
 * Keeps settings in one SQLite table, with the map pending_ in front of it for values not yet
 * committed. A write goes into pending_, then writeThrough opens the file if needed and commits
 * the whole map in one transaction; a read looks in pending_ first, then in the file. connect
 * checks a file before using it. A damaged one is moved aside, and the rows recovered from it pass
 * through pending_ into a fresh file. After a failed commit the values stay in pending_ and the
 * connection is closed, so the next call that needs the file starts over.
 */
#include "engine/settings/sqlite_settings_store.h"

#include <cmath>
#include <filesystem>
#include <new>
#include <sqlite3.h>

#include "engine/base/log.h"
#include "engine/settings/store_recovery.h"

namespace engine {
namespace {

// A statement prepared for one call; keys and values always travel as bound parameters.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    void bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so text need not outlive this call.
        sqlite3_bind_text(stmt_, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }

private:
    // Must stay declared before rc_: members are initialised in this order, and the prepare that
    // sets rc_ also writes stmt_. The other way round, this null would overwrite the handle.
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// The value column has no declared type, so SQLite keeps each value in the class it was bound
// with; lookup depends on that to tell numbers from text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kSelect = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kUpsert = "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Only these mean the bytes themselves are bad; everything else may pass.
bool isDamage(int rc) {
    // Extended codes carry the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

// Passing means a later try may succeed, so the file is left alone; Damaged makes connect move it
// aside.
enum class Health { Ready, Passing, Damaged };

// Checks an open file before anything is written to it, so a file moved aside keeps its bytes.
Health check(sqlite3* db, std::string& why) {
    {
        Statement quick(db, "PRAGMA quick_check");
        // A failed prepare yields its own error code, which is never SQLITE_ROW, so one test
        // covers both failures. The enclosing block finalizes the statement before anything is
        // written.
        const int rc = quick ? sqlite3_step(quick.get()) : quick.prepareResult();
        if (rc != SQLITE_ROW) {
            why = sqlite3_errmsg(db);
            return isDamage(rc) ? Health::Damaged : Health::Passing;
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(quick.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            why = verdict ? verdict : "integrity check failed";
            return Health::Damaged;
        }
    }
    bool haveTable = false;
    {
        Statement table(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'");
        // A lookup that fails counts as no table; the IF NOT EXISTS in kSchema then leaves an
        // existing one untouched.
        haveTable = table && sqlite3_step(table.get()) == SQLITE_ROW;
    }
    if (!haveTable && !exec(db, kSchema)) {
        why = sqlite3_errmsg(db);
        return isDamage(sqlite3_errcode(db)) ? Health::Damaged : Health::Passing;
    }
    // Somebody else's table of the same name fails these; it would never start working.
    for (const char* sql : {kSelect, kUpsert}) {
        // Preparing compiles the statement against the real table without running it. A missing
        // column, or a key column with no unique constraint for ON CONFLICT, shows up here as
        // SQLITE_ERROR.
        Statement st(db, sql);
        if (!st) {
            why = "unexpected contents: " + std::string(sqlite3_errmsg(db));
            return st.prepareResult() == SQLITE_ERROR || isDamage(st.prepareResult()) ? Health::Damaged
                                                                                      : Health::Passing;
        }
    }
    // WAL with FULL sync: a write is on disk when its call returns, even across power loss. A
    // read-only or full disk refuses the switch; such a store still reads, and writes say so.
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=FULL");
    return Health::Ready;
}

bool upsert(sqlite3* db, const std::string& key, const SettingValue& value) {
    Statement st(db, kUpsert);
    if (!st) {
        return false;
    }
    st.bind(1, key);
    static constexpr const char* kTypes[] = {"bool", "int", "float", "string"};
    // kTypes must follow the order of the alternatives in SettingValue: an int has index 1 and is
    // stored as "int".
    st.bind(2, kTypes[value.index()]);
    if (const auto* b = std::get_if<bool>(&value)) {
        sqlite3_bind_int(st.get(), 3, *b ? 1 : 0);
    } else if (const auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(st.get(), 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(st.get(), 3, double(*f));
    } else {
        st.bind(3, std::get<std::string>(value));
    }
    return sqlite3_step(st.get()) == SQLITE_DONE;
}

} // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::string& path) {
    std::error_code ec;
    // Made absolute first because a bare file name has an empty parent path; this way its folder
    // is the current directory.
    const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (!std::filesystem::is_directory(folder, ec)) {
        log("settings store %s cannot be created (no folder %s)", path.c_str(), folder.c_str());
        return nullptr;
    }
    std::unique_ptr<SqliteSettingsStore> store(new (std::nothrow) SqliteSettingsStore(path));
    if (store) {
        // The result is not needed: a store that cannot connect now is still returned, works from
        // pending_ and tries again on later calls.
        store->connect(kStartupWaitMs);
    }
    return store;
}

SqliteSettingsStore::~SqliteSettingsStore() {
    writeThrough(); // a last chance for values still in memory
    disconnect();
}

// Returns true with db_ open and checked, or false with db_ null. waitMs applies only while the
// file is being checked; after that the handle waits kWaitMs for locks.
bool SqliteSettingsStore::connect(int waitMs) {
    if (db_) {
        return true;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string why;
    Health health = Health::Passing;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, waitMs);
        health = check(db_, why);
        sqlite3_busy_timeout(db_, kWaitMs);
    } else {
        // SQLite hands out a handle even when opening fails, to carry the message; it is null only
        // when memory ran out. That handle still has to be closed, which disconnect does below.
        why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    }
    if (health == Health::Ready) {
        return true;
    }
    disconnect();
    if (health == Health::Damaged) {
        startAfresh(why);
        // startAfresh opens the replacement itself, so db_ tells whether it managed to.
        return db_ != nullptr;
    }
    reportOnce(why);
    return false;
}

void SqliteSettingsStore::disconnect() {
    // Closing null is harmless. A handle with unfinalized statements would refuse to close, so no
    // Statement may be alive when this is called.
    sqlite3_close(db_);
    db_ = nullptr;
}

// The order matters: the file is closed before it is moved, rows are read from the moved copy, and
// only then is a new file created at the old path.
void SqliteSettingsStore::startAfresh(const std::string& why) {
    disconnect();
    std::string aside, moveWhy;
    if (!settings::moveAside(path_, aside, moveWhy)) {
        reportOnce("damaged (" + why + ") but cannot be moved aside (" + moveWhy + ")");
        return;
    }
    std::string recoverWhy;
    std::map<std::string, SettingValue> rows = settings::recoverRows(aside, recoverWhy);
    if (rows.empty()) {
        log("settings store %s is damaged (%s); moved to %s, no rows recovered (%s), starting a fresh one",
            path_.c_str(), why.c_str(), aside.c_str(), recoverWhy.c_str());
    } else {
        log("settings store %s is damaged (%s); moved to %s, %zu rows recovered into a fresh one",
            path_.c_str(), why.c_str(), aside.c_str(), rows.size());
    }
    // Values set since start-up are newer than anything recovered.
    for (auto& [key, value] : rows) {
        // try_emplace leaves an existing key alone: with 7 pending and 3 recovered for the same
        // key, 7 stays.
        pending_.try_emplace(key, std::move(value));
    }
    std::string freshWhy;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // If no fresh file can be used, the recovered rows stay in pending_, where lookup still finds
    // them.
    if (rc != SQLITE_OK || check(db_, freshWhy) != Health::Ready) {
        reportOnce(rc != SQLITE_OK ? std::string(db_ ? sqlite3_errmsg(db_) : "out of memory") : freshWhy);
        disconnect();
        return;
    }
    sqlite3_busy_timeout(db_, kWaitMs);
    // db_ is open here, so connect inside this call returns at once.
    writeThrough();
}

// Logs one line per outage: reported_ stays set until writeThrough commits again.
void SqliteSettingsStore::reportOnce(const std::string& cause) {
    if (reported_) {
        return;
    }
    reported_ = true;
    log("settings store %s cannot be written now (%s); keeping new values in memory until it can",
        path_.c_str(), cause.c_str());
}

// The value enters pending_ before the write is tried, so it can be read back even if that fails.
// The result covers the whole map: true means older kept values were committed too.
bool SqliteSettingsStore::put(const std::string& key, SettingValue value) {
    pending_[key] = std::move(value);
    return writeThrough();
}

// With nothing pending this succeeds without opening the file. BEGIN IMMEDIATE takes the write
// lock up front, so a file locked by another writer fails there and not halfway through the rows.
bool SqliteSettingsStore::writeThrough() {
    if (pending_.empty()) {
        return true;
    }
    if (!connect(kWaitMs)) {
        return false;
    }
    // One transaction: the values kept so far and the new one land together or not at all.
    bool ok = exec(db_, "BEGIN IMMEDIATE");
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        ok = upsert(db_, it->first, it->second);
    }
    ok = ok && exec(db_, "COMMIT");
    if (!ok) {
        // Code and message are fetched before ROLLBACK, which would replace them with its own
        // result.
        const int rc = sqlite3_errcode(db_);
        const std::string why = sqlite3_errmsg(db_);
        // Autocommit is on when no transaction is open, either because BEGIN failed or because
        // SQLite already rolled back by itself.
        if (!sqlite3_get_autocommit(db_)) {
            exec(db_, "ROLLBACK");
        }
        disconnect(); // the next try opens and checks the file again
        if (isDamage(rc)) {
            startAfresh(why);
            // startAfresh ends with its own writeThrough, which empties pending_ only after a
            // commit.
            return pending_.empty();
        }
        reportOnce(why);
        return false;
    }
    pending_.clear();
    if (reported_) {
        reported_ = false;
        log("settings store %s can be written again; values kept in memory are on disk", path_.c_str());
    }
    return true;
}

bool SqliteSettingsStore::flush() {
    return writeThrough();
}

// Looks the key up among kept values, then on disk; numbers come back as a double.
SqliteSettingsStore::Lookup SqliteSettingsStore::lookup(const std::string& key, double& number,
                                                        std::string& text) {
    // A pending value is newer than the one on disk, so it must win.
    if (const auto it = pending_.find(key); it != pending_.end()) {
        if (const auto* s = std::get_if<std::string>(&it->second)) {
            text = *s;
            return Lookup::Text;
        }
        // Handles bool and float; an int is redone below, since 16777217 would come out of a float
        // as 16777216.
        number = double(readFloat(pending_, key, 0.0f));
        if (const auto* i = std::get_if<int>(&it->second)) {
            number = double(*i); // exact, unlike through a float
        }
        return Lookup::Number;
    }
    if (!connect(kWaitMs)) {
        return Lookup::Missing;
    }
    Statement st(db_, kSelect);
    if (!st) {
        return Lookup::Missing;
    }
    st.bind(1, key);
    if (sqlite3_step(st.get()) != SQLITE_ROW) {
        return Lookup::Missing;
    }
    // The class of the stored value decides, not the type column, so a setting written as an int
    // can be read as a float. NULL and blobs count as missing.
    switch (sqlite3_column_type(st.get(), 1)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        number = sqlite3_column_double(st.get(), 1);
        return Lookup::Number;
    case SQLITE_TEXT:
        text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)),
                    std::size_t(sqlite3_column_bytes(st.get(), 1)));
        return Lookup::Text;
    default:
        return Lookup::Missing;
    }
}

bool SqliteSettingsStore::getBool(const std::string& key, bool fallback) {
    double n = 0;
    std::string s;
    return lookup(key, n, s) == Lookup::Number ? n != 0 : fallback;
}

int SqliteSettingsStore::getInt(const std::string& key, int fallback) {
    double n = 0;
    std::string s;
    // Written as a negated less-than so that NaN also gives the fallback. The cast drops the
    // fraction: 2.9 reads as 2.
    if (lookup(key, n, s) != Lookup::Number || !(std::fabs(n) < 2147483647.0)) {
        return fallback;
    }
    return int(n);
}

float SqliteSettingsStore::getFloat(const std::string& key, float fallback) {
    double n = 0;
    std::string s;
    return lookup(key, n, s) == Lookup::Number ? float(n) : fallback;
}

std::string SqliteSettingsStore::getString(const std::string& key, const std::string& fallback) {
    double n = 0;
    std::string s;
    // A stored number is not turned into text; it gives the fallback.
    return lookup(key, n, s) == Lookup::Text ? s : fallback;
}

bool SqliteSettingsStore::setBool(const std::string& key, bool value) {
    // The C++ type of the argument picks the SettingValue alternative, and with it the type name
    // upsert stores.
    return put(key, value);
}

bool SqliteSettingsStore::setInt(const std::string& key, int value) {
    return put(key, value);
}

bool SqliteSettingsStore::setFloat(const std::string& key, float value) {
    return put(key, value);
}

bool SqliteSettingsStore::setString(const std::string& key, const std::string& value) {
    return put(key, value);
}

} // namespace engine
