#include "engine/settings/sqlite_settings_store.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <sqlite3.h>
#include <string_view>
#include <unistd.h>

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
    int bind(int i, const std::string& text) {
        if (text.size() > std::size_t(std::numeric_limits<int>::max())) {
            return SQLITE_TOOBIG;
        }
        return sqlite3_bind_text(stmt_, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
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
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "the file is read-only";
        return Health::Passing;
    }
    {
        Statement quick(db, "PRAGMA quick_check");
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
        haveTable = table && sqlite3_step(table.get()) == SQLITE_ROW;
    }
    if (!haveTable && !exec(db, kSchema)) {
        why = sqlite3_errmsg(db);
        return isDamage(sqlite3_errcode(db)) ? Health::Damaged : Health::Passing;
    }
    // Somebody else's table of the same name fails these; it would never start working.
    for (const char* sql : {kSelect, kUpsert}) {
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

constexpr const char* kTypes[] = {"bool", "int", "float", "string"};

// SQLITE_DONE when the row is written; every bind is checked, so a value SQLite would store as
// NULL instead is a failure, never a silent loss.
int upsert(sqlite3* db, const std::string& key, const SettingValue& value) {
    Statement st(db, kUpsert);
    if (!st) {
        return st.prepareResult();
    }
    int rc = st.bind(1, key);
    rc = rc == SQLITE_OK ? st.bind(2, kTypes[value.index()]) : rc;
    if (rc == SQLITE_OK) {
        if (const auto* b = std::get_if<bool>(&value)) {
            rc = sqlite3_bind_int(st.get(), 3, *b ? 1 : 0);
        } else if (const auto* i = std::get_if<int>(&value)) {
            rc = sqlite3_bind_int(st.get(), 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            rc = sqlite3_bind_double(st.get(), 3, double(*f));
        } else {
            rc = st.bind(3, std::get<std::string>(value));
        }
    }
    return rc == SQLITE_OK ? sqlite3_step(st.get()) : rc;
}

// Whether the row for key now holds exactly value, read inside the writing transaction: a
// trigger or anything else that drops or changes the row makes the write a failure.
bool readsBack(sqlite3* db, const std::string& key, const SettingValue& value) {
    Statement st(db, kSelect);
    if (!st || st.bind(1, key) != SQLITE_OK || sqlite3_step(st.get()) != SQLITE_ROW) {
        return false;
    }
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    if (!type || std::string_view(type) != kTypes[value.index()]) {
        return false;
    }
    const int kind = sqlite3_column_type(st.get(), 1);
    if (const auto* b = std::get_if<bool>(&value)) {
        return kind == SQLITE_INTEGER && sqlite3_column_int64(st.get(), 1) == (*b ? 1 : 0);
    }
    if (const auto* i = std::get_if<int>(&value)) {
        return kind == SQLITE_INTEGER && sqlite3_column_int64(st.get(), 1) == *i;
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return kind == SQLITE_FLOAT && sqlite3_column_double(st.get(), 1) == double(*f);
    }
    const std::string& text = std::get<std::string>(value);
    return kind == SQLITE_TEXT && std::size_t(sqlite3_column_bytes(st.get(), 1)) == text.size() &&
           std::memcmp(sqlite3_column_text(st.get(), 1), text.data(), text.size()) == 0;
}

// A file name as the path of a file: URI, with the characters URIs reserve escaped.
std::string uriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '%' || u == '?' || u == '#' || u < 0x21 || u >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Checks a file opened only for reading: readable, and not damaged as far as a quick look goes.
bool readable(sqlite3* db) {
    Statement version(db, "PRAGMA schema_version");
    return version && sqlite3_step(version.get()) == SQLITE_ROW;
}

} // namespace

std::string settingsPath(const std::string& dir) {
    if (dir.empty()) {
        return kSettingsFileName;
    }
    return dir.back() == '/' ? dir + kSettingsFileName : dir + "/" + kSettingsFileName;
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (!std::filesystem::is_directory(folder, ec)) {
        log("settings store %s cannot be created (no folder %s)", path.c_str(), folder.c_str());
        return nullptr;
    }
    std::unique_ptr<SqliteSettingsStore> store(new (std::nothrow) SqliteSettingsStore(path));
    if (store) {
        store->finishInterruptedRecovery();
        store->connect(kStartupWaitMs);
    }
    return store;
}

SqliteSettingsStore::~SqliteSettingsStore() {
    writeThrough(); // a last chance for values still in memory
    disconnect();
}

bool SqliteSettingsStore::connect(int waitMs) {
    if (db_ && !readOnly_) {
        return true;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string why;
    Health health = Health::Passing;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, waitMs);
        health = check(db, why);
        rc = sqlite3_errcode(db);
        sqlite3_busy_timeout(db, kWaitMs);
    } else {
        why = db ? sqlite3_errmsg(db) : "out of memory";
    }
    if (health == Health::Ready) {
        disconnect();
        db_ = db;
        return true;
    }
    sqlite3_close(db);
    if (health == Health::Damaged) {
        disconnect();
        startAfresh(why);
        return db_ != nullptr;
    }
    reportOnce(why);
    if (!db_) {
        openForReading((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED);
    }
    return false;
}

// A store that cannot be written still answers what it holds: opened read-only, or, where even
// that needs a side file it cannot make, as a file nobody changes. A lock held by another
// process rules out the second, which would read past the lock.
void SqliteSettingsStore::openForReading(bool locked) {
    const std::string immutable = "file:" + uriPath(path_) + "?immutable=1";
    const std::pair<const char*, int> ways[] = {
        {path_.c_str(), SQLITE_OPEN_READONLY},
        {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
    };
    for (const auto& [name, flags] : ways) {
        if (locked && (flags & SQLITE_OPEN_URI)) {
            break;
        }
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(name, &db, flags, nullptr) == SQLITE_OK && readable(db)) {
            db_ = db;
            readOnly_ = true;
            return;
        }
        sqlite3_close(db);
    }
}

void SqliteSettingsStore::disconnect() {
    sqlite3_close(db_);
    db_ = nullptr;
    readOnly_ = false;
}

// The rows are carried into a new file beside the damaged one, which stays where it is until that
// file is whole: a recovery cut short is simply done again at the next start.
void SqliteSettingsStore::startAfresh(const std::string& why) {
    disconnect();
    std::string recoverWhy, writeWhy;
    std::map<std::string, SettingValue> rows = settings::recoverRows(path_, recoverWhy);
    const std::string recovered = path_ + kRecoveredSuffix;
    const bool written = writeStoreFile(recovered, rows, writeWhy);
    std::string aside, moveWhy;
    if (!settings::moveAside(path_, aside, moveWhy)) {
        std::remove(recovered.c_str());
        keepRecovered(rows);
        reportOnce("damaged (" + why + ") but cannot be moved aside (" + moveWhy + ")");
        return;
    }
    std::string placeWhy;
    const bool placed = written && settings::renameNoReplace(recovered, path_, placeWhy);
    if (rows.empty()) {
        log("settings store %s is damaged (%s); moved to %s, no rows recovered (%s), starting a fresh one",
            path_.c_str(), why.c_str(), aside.c_str(), recoverWhy.c_str());
    } else {
        log("settings store %s is damaged (%s); moved to %s, %zu rows recovered into a fresh one%s%s",
            path_.c_str(), why.c_str(), aside.c_str(), rows.size(), placed ? "" : " (kept in memory: ",
            placed ? "" : (writeWhy.empty() ? placeWhy : writeWhy).append(")").c_str());
    }
    if (!placed) {
        std::remove(recovered.c_str());
        keepRecovered(rows);
    }
    std::string freshWhy;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK || check(db_, freshWhy) != Health::Ready) {
        reportOnce(rc != SQLITE_OK ? std::string(db_ ? sqlite3_errmsg(db_) : "out of memory") : freshWhy);
        disconnect();
        return;
    }
    sqlite3_busy_timeout(db_, kWaitMs);
    writeThrough();
}

// Values set since start-up are newer than anything recovered.
void SqliteSettingsStore::keepRecovered(std::map<std::string, SettingValue>& rows) {
    for (auto& [key, value] : rows) {
        pending_.try_emplace(key, std::move(value));
    }
}

// A whole store file holding rows, made under a name of its own and renamed to path once its
// transaction is on disk; nothing is left at path when that fails.
bool SqliteSettingsStore::writeStoreFile(const std::string& path,
                                         const std::map<std::string, SettingValue>& rows, std::string& why) {
    const std::string temp = path + ".part-" + std::to_string(::getpid());
    std::remove(temp.c_str());
    std::remove((temp + "-journal").c_str());
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                  SQLITE_OK &&
              exec(db, "PRAGMA synchronous=FULL") && exec(db, kSchema) && exec(db, "BEGIN IMMEDIATE");
    for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
        ok = upsert(db, it->first, it->second) == SQLITE_DONE;
    }
    ok = ok && exec(db, "COMMIT");
    why = ok ? "" : db ? sqlite3_errmsg(db) : "out of memory";
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        std::remove(temp.c_str());
        std::remove((temp + "-journal").c_str());
    }
    return ok;
}

// What a recovery cut short left: a recovered file whose store has already moved aside goes into
// its place; one beside a store still in place is stale (that store is checked, and recovered
// again if damaged). With neither, a damaged copy is all there is: its rows are recovered.
void SqliteSettingsStore::finishInterruptedRecovery() {
    const std::string recovered = path_ + kRecoveredSuffix;
    std::string why;
    settings::removeUnfinished(path_);
    if (settings::exists(path_)) {
        std::remove(recovered.c_str());
        return;
    }
    if (settings::exists(recovered) && settings::renameNoReplace(recovered, path_, why)) {
        log("settings store %s: a recovery cut short is finished", path_.c_str());
        return;
    }
    const std::string copy = settings::newestDamagedCopy(path_);
    if (copy.empty()) {
        return;
    }
    std::map<std::string, SettingValue> rows = settings::recoverRows(copy, why);
    if (!rows.empty() && writeStoreFile(recovered, rows, why) &&
        settings::renameNoReplace(recovered, path_, why)) {
        log("settings store %s was never recovered from %s; %zu rows recovered now", path_.c_str(),
            copy.c_str(), rows.size());
    }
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

// What no store file can hold is refused, not kept: kept, it would hold up every later write.
bool SqliteSettingsStore::refuse(const std::string& key, const char* why) {
    log("settings store %s refused the value for %.64s (%s); it is not kept", path_.c_str(), key.c_str(),
        why);
    return false;
}

// What one row may hold (SQLite's length limit, the same for every connection), less room for
// its type and record header.
std::size_t SqliteSettingsStore::maxRowBytes() {
    static const std::size_t bytes = [] {
        constexpr int kHeaderRoom = 64;
        sqlite3* scratch = nullptr;
        int limit = 0;
        if (sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            limit = sqlite3_limit(scratch, SQLITE_LIMIT_LENGTH, -1);
        }
        sqlite3_close(scratch);
        return limit > kHeaderRoom ? std::size_t(limit - kHeaderRoom) : 0;
    }();
    return bytes;
}

bool SqliteSettingsStore::writeThrough() {
    if (pending_.empty()) {
        return true;
    }
    if (!connect(kWaitMs)) {
        return false;
    }
    // One transaction: the values kept so far and the new one land together or not at all, and
    // only once each reads back as written.
    int rc = exec(db_, "BEGIN IMMEDIATE") ? SQLITE_OK : sqlite3_errcode(db_);
    std::string why = rc == SQLITE_OK ? "" : sqlite3_errmsg(db_);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        rc = upsert(db_, it->first, it->second);
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db_);
            break;
        }
        rc = SQLITE_OK;
        if (!readsBack(db_, it->first, it->second)) {
            rc = SQLITE_ERROR;
            why = "a written value does not read back as written";
        }
    }
    if (rc == SQLITE_OK && !exec(db_, "COMMIT")) {
        rc = sqlite3_errcode(db_);
        why = sqlite3_errmsg(db_);
    }
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) {
            exec(db_, "ROLLBACK");
        }
        disconnect(); // the next try opens and checks the file again
        if (isDamage(rc)) {
            startAfresh(why);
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
    if (const auto it = pending_.find(key); it != pending_.end()) {
        if (const auto* s = std::get_if<std::string>(&it->second)) {
            text = *s;
            return Lookup::Text;
        }
        number = double(readFloat(pending_, key, 0.0f));
        if (const auto* i = std::get_if<int>(&it->second)) {
            number = double(*i); // exact, unlike through a float
        }
        return Lookup::Number;
    }
    if (!db_) {
        connect(kWaitMs);
    }
    if (!db_) {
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
    if (lookup(key, n, s) != Lookup::Number ||
        !(n >= double(std::numeric_limits<int>::min()) && n <= double(std::numeric_limits<int>::max()))) {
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
    if (key.size() > maxRowBytes()) {
        return refuse(key, "too long for the store");
    }
    return put(key, value);
}

bool SqliteSettingsStore::setInt(const std::string& key, int value) {
    if (key.size() > maxRowBytes()) {
        return refuse(key, "too long for the store");
    }
    return put(key, value);
}

bool SqliteSettingsStore::setFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        return refuse(key, "not a number"); // SQLite would store it as NULL
    }
    return put(key, value);
}

bool SqliteSettingsStore::setString(const std::string& key, const std::string& value) {
    if (key.size() > maxRowBytes() || value.size() > maxRowBytes() - key.size()) {
        return refuse(key, "too long for the store");
    }
    return put(key, value);
}

} // namespace engine
