#include "engine/settings/store_recovery.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

#include "engine/settings/leaf_pages.h"

namespace engine::settings {
namespace {

namespace fs = std::filesystem;

} // namespace

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

bool renameNoReplace(const std::string& from, const std::string& to, std::string& why) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) {
        why = "a file named " + to + " is in the way";
        return false;
    }
    // File systems without hard links: check first, then rename.
    if (!exists(to) && std::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    why = std::strerror(errno);
    return false;
}

namespace {

std::optional<SettingValue> toValue(sqlite3_stmt* st, int typeColumn) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, typeColumn));
    const int valueColumn = typeColumn + 1;
    const int kind = sqlite3_column_type(st, valueColumn);
    const bool number = kind == SQLITE_INTEGER || kind == SQLITE_FLOAT;
    if (!type) {
        return std::nullopt;
    }
    const std::string_view t = type;
    if (t == "bool" && number) {
        return SettingValue(sqlite3_column_int(st, valueColumn) != 0);
    }
    if (t == "int" && number) {
        return SettingValue(sqlite3_column_int(st, valueColumn));
    }
    if (t == "float" && number) {
        return SettingValue(float(sqlite3_column_double(st, valueColumn)));
    }
    if (t == "string" && kind == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, valueColumn));
        return SettingValue(std::string(text, std::size_t(sqlite3_column_bytes(st, valueColumn))));
    }
    return std::nullopt;
}

// A read-only view of the damaged file. Rows are read in rowid order; where a page cannot be
// read, the scan starts again past it. Where "past it" lies is found by seeking: a seek into a
// damaged page fails and one beyond it succeeds, so a doubling search and then a halving one find
// the first rowid after the damage, and only the rows stored on damaged pages are lost.
class Salvage {
public:
    explicit Salvage(sqlite3* db) : db_(db) {}

    void run(std::map<std::string, SettingValue>& rows) {
        std::int64_t from = std::numeric_limits<std::int64_t>::min();
        while (true) {
            const std::optional<std::int64_t> stoppedAt = scan(from, rows);
            if (!stoppedAt) {
                return; // reached the end
            }
            const std::optional<std::int64_t> next = firstReadableAfter(*stoppedAt);
            if (!next || *next <= from) {
                return;
            }
            from = *next;
        }
    }

private:
    static constexpr const char* kScan =
        "SELECT rowid, key, type, value FROM settings WHERE rowid >= ?1 ORDER BY rowid";

    // Reads rows from rowid `from` on; the last rowid read (or from - 1) when a page fails.
    std::optional<std::int64_t> scan(std::int64_t from, std::map<std::string, SettingValue>& rows) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, kScan, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return std::nullopt; // no table to read at all
        }
        sqlite3_bind_int64(st, 1, from);
        std::int64_t last = from == std::numeric_limits<std::int64_t>::min() ? from : from - 1;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            last = sqlite3_column_int64(st, 0);
            if (sqlite3_column_type(st, 1) == SQLITE_TEXT) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                if (auto value = toValue(st, 2)) {
                    rows.try_emplace(std::string(key, std::size_t(sqlite3_column_bytes(st, 1))),
                                     std::move(*value));
                }
            }
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE) {
            return std::nullopt;
        }
        return last;
    }

    // Whether a scan starting at rowid from gets past its first step.
    bool readable(std::int64_t from) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, kScan, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_bind_int64(st, 1, from);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }

    // The smallest rowid above failed where a scan can start again; none when nothing is left.
    std::optional<std::int64_t> firstReadableAfter(std::int64_t failed) {
        const std::int64_t top = std::numeric_limits<std::int64_t>::max();
        std::int64_t bad = failed, gap = 1;
        std::int64_t good = 0;
        while (true) {
            if (bad > top - gap) {
                return readable(top) ? std::optional<std::int64_t>(top) : std::nullopt;
            }
            const std::int64_t probe = bad + gap;
            if (readable(probe)) {
                good = probe;
                break;
            }
            bad = probe;
            gap = gap > top / 2 ? top : gap * 2;
        }
        while (good - bad > 1) {
            const std::int64_t mid = bad + (good - bad) / 2;
            (readable(mid) ? good : bad) = mid;
        }
        return good;
    }

    sqlite3* db_;
};

} // namespace

bool moveAside(const std::string& path, std::string& aside, std::string& why) {
    const std::string wal = path + "-wal";
    const bool hasWal = exists(wal);
    for (int n = 1; n < 1000; ++n) {
        const std::string name = path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        if (exists(name) || exists(name + "-wal")) {
            continue;
        }
        if (!renameNoReplace(path, name, why)) {
            if (exists(name)) {
                continue; // taken in the meantime
            }
            return false;
        }
        // A journal left behind would be replayed into the fresh store: both move or neither.
        if (hasWal && !renameNoReplace(wal, name + "-wal", why)) {
            std::string back;
            renameNoReplace(name, path, back);
            return false;
        }
        std::remove((path + "-shm").c_str());
        aside = name;
        return true;
    }
    why = "too many damaged copies already";
    return false;
}

void removeUnfinished(const std::string& path) {
    std::error_code ec;
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".recovered.part-";
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            doomed.push_back(it->path());
        }
    }
    for (const fs::path& p : doomed) {
        fs::remove(p, ec);
    }
}

std::string newestDamagedCopy(const std::string& path) {
    std::string newest;
    for (int n = 1; n < 1000; ++n) {
        const std::string name = path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        if (!exists(name)) {
            break;
        }
        newest = name;
    }
    return newest;
}

std::map<std::string, SettingValue> recoverRows(const std::string& damagedPath, std::string& why) {
    std::map<std::string, SettingValue> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(damagedPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return rows;
    }
    Salvage(db).run(rows);
    sqlite3_close(db);
    std::remove((damagedPath + "-shm").c_str());
    // Leaves the b-tree no longer leads to (a damaged root or interior page) are read directly.
    readLeafPages(damagedPath, rows);
    if (rows.empty()) {
        why = "no readable rows";
    }
    return rows;
}

} // namespace engine::settings
