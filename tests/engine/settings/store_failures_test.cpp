// The store under failures that pass (a lock, a full disk, a side file it cannot open) and under
// damage it can partly read: no row that was on disk is thrown away, no failed write is reported
// as done.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/settings/sqlite_settings_store.h"
#include "engine/settings/store_fixture.h"

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;
using StoreFailureTest = engine::fixtures::StoreTest;

namespace {

// The store closes on return, so callers find the file without an open connection. Row i holds the
// value i. A failed ASSERT leaves only this helper; the calling test carries on.
void writeRows(const std::string& path, int count) {
    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(store->setInt("row" + std::to_string(i), i));
}

// Another process holds the store's lock until it is told to let go.
class LockHolder {
public:
    // Forks a child that takes the lock and answers over the ready pipe, then blocks on the
    // release pipe. The constructor returns only after the answer, so locked() is settled by then.
    // A separate process gives the lock an owner other than the test itself.
    explicit LockHolder(const std::string& path) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // The child waits for end of file on this pipe; keeping its own copy of the write end
            // would make it wait for ever.
            close(release[1]);
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            // An exclusive lock kept after the transaction: nobody else can read or write.
            const bool locked = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;",
                                             nullptr, nullptr, nullptr) == SQLITE_OK;
            char c = locked ? 'y' : 'n';
            // read returns 0 when the parent closes its end, which counts as the signal to let go;
            // only a negative result is an error.
            if (write(ready[1], &c, 1) != 1 || read(release[0], &c, 1) < 0)
                _exit(3);
            sqlite3_close(db);
            _exit(0);
        }
        // Without this the read below could not see end of file if the child died before
        // answering. With it, read returns 0 and locked_ stays false.
        close(ready[1]);
        close(release[0]);
        char c = 'n';
        locked_ = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
        release_ = release[1];
    }
    ~LockHolder() { letGo(); }
    bool locked() const { return locked_; }
    // Closing the pipe wakes the child, and waitpid returns only once it has exited, so the lock
    // is gone when this returns. pid_ is then -1, which makes a second call, such as the
    // destructor's, do nothing.
    void letGo() {
        if (pid_ <= 0)
            return;
        close(release_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

TEST_F(StoreFailureTest, StoreLockedByAnotherProcessAtStartUpKeepsItsRows) {
    writeRows(path, 20);
    LockHolder other(path);
    ASSERT_TRUE(other.locked());

    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(filesNamed("damaged").empty()) << "a locked store was moved aside";
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("locked"), std::string::npos) << logLines[0];
    EXPECT_FALSE(store->setFloat("AdScale", 0.75f)) << "a write that waits for a lock is not done";
    EXPECT_EQ(store->getFloat("AdScale", 0), 0.75f) << "kept in memory meanwhile";

    other.letGo();
    // The same store object reaches the rows on disk once the lock is gone, without being
    // reopened.
    EXPECT_EQ(store->getInt("row19", -1), 19);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->pendingCount(), 0u);
    store.reset();
    // Reopening proves that the flushed value is in the file and not just in the first store's
    // memory.
    store = SqliteSettingsStore::open(path);
    EXPECT_EQ(store->getFloat("AdScale", 0), 0.75f);
    EXPECT_EQ(store->getInt("row0", -1), 0);
}

TEST_F(StoreFailureTest, JournalThatCannotBeOpenedKeepsTheStoreWhereItIs) {
    writeRows(path, 5);
    const std::string bytes = readFile(path);
    fs::create_directory(path + "-wal"); // in the journal's place: opening it fails

    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(filesNamed("damaged").empty());
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_FALSE(store->setInt("later", 1));
    EXPECT_FALSE(store->setInt("later", 2));
    EXPECT_EQ(logLines.size(), 1u) << "the cause is logged once";
    EXPECT_EQ(store->getInt("later", 0), 2);
    EXPECT_EQ(store->getInt("row4", -1), 4) << "reads answer what the file holds";

    fs::remove(path + "-wal");
    EXPECT_TRUE(store->setInt("after", 3)) << "writes through once the journal can be opened";
    store.reset();
    store = SqliteSettingsStore::open(path);
    EXPECT_EQ(store->getInt("later", 0), 2);
    EXPECT_EQ(store->getInt("after", 0), 3);
    EXPECT_EQ(store->getInt("row4", -1), 4);
}

// A table whose trigger throws each new row away: nothing it drops is acknowledged.
TEST_F(StoreFailureTest, ATableThatDropsWritesAcknowledgesNone) {
    writeRows(path, 3);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER forget AFTER INSERT ON settings BEGIN "
                           "DELETE FROM settings WHERE key = NEW.key; END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->setInt("new", 5)) << "acknowledged a row that is gone";
    EXPECT_EQ(store->getInt("new", 0), 5) << "kept in memory meanwhile";
    EXPECT_EQ(store->getInt("row2", -1), 2);
    EXPECT_TRUE(logged("read back")) << ::testing::PrintToString(logLines);
}

// A small tmpfs stands in for a full disk; mounting needs root.
class FullDiskTest : public StoreFailureTest {
protected:
    // The base SetUp comes first because it creates dir. GTEST_SKIP returns from here before
    // mounted is set, and TearDown still runs, so it relies on mounted to know whether there is
    // anything to unmount.
    void SetUp() override {
        StoreFailureTest::SetUp();
        disk = dir / "disk";
        fs::create_directory(disk);
        if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "a full disk is simulated with a small tmpfs, which needs root";
        mounted = true;
        path = (disk / "settings.db").string();
    }
    // Unmounts before the base class deletes the folder, since a mount point cannot be removed.
    // MNT_DETACH lets the unmount go ahead even if a file there is still open.
    void TearDown() override {
        if (mounted)
            umount2(disk.c_str(), MNT_DETACH);
        StoreFailureTest::TearDown();
    }
    // Takes every free block but a few, so the store's next pages have nowhere to go.
    void fillDisk() {
        std::FILE* f = std::fopen((disk / "filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string block(1024, 'f');
        // Flushing each block makes a full disk show up at once instead of staying hidden in the
        // stdio buffer.
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }

    fs::path disk;
    bool mounted = false;
};

TEST_F(FullDiskTest, LosesNoEarlierRowAndReportsTheFailedWrite) {
    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setInt("first", 1));
    fillDisk();
    // 200 values of 3000 bytes are 600000 bytes, more than the whole 256k disk, so the loop below
    // has to meet a failure.
    const std::string big(3000, 'v');
    int written = 0;
    bool failed = false;
    for (; written < 200 && !failed; ++written)
        failed = !store->setString("k" + std::to_string(written), big);
    ASSERT_TRUE(failed) << "the disk never filled";
    // written is also incremented after the failing pass: if k0 and k1 succeed and k2 fails,
    // written ends at 3 and lost is 2. Keys below lost were reported as stored.
    const int lost = written - 1;
    EXPECT_EQ(store->getString("k" + std::to_string(lost), ""), big) << "the failed value is kept in memory";
    EXPECT_TRUE(logged("full")) << ::testing::PrintToString(logLines);

    {
        // A second store on the same file cannot see what the first keeps in memory, so it shows
        // what really reached the disk.
        auto reader = SqliteSettingsStore::open(path);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->getInt("first", 0), 1);
        for (int i = 0; i < lost; ++i)
            ASSERT_EQ(reader->getString("k" + std::to_string(i), ""), big) << i;
    }
    fs::remove(disk / "filler");
    EXPECT_TRUE(store->flush()) << "space again: the kept value is written through";
    store.reset();
    store = SqliteSettingsStore::open(path);
    EXPECT_EQ(store->getString("k" + std::to_string(lost), ""), big);
}

// Rows spread over many pages, each value naming its key so a page is easy to find.
std::string valueOf(int i) {
    // The dots end the number, so the text for 20 is not found inside the one for 200. A value is
    // 70 to 72 bytes long.
    return "value-of-" + std::to_string(i) + std::string(60, '.');
}

TEST_F(StoreFailureTest, OneZeroedPageLosesOnlyThatPagesRows) {
    {
        auto store = SqliteSettingsStore::open(path);
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(store->setString("key" + std::to_string(i), valueOf(i)));
    }
    std::string bytes = readFile(path);
    const std::size_t at = bytes.find(valueOf(200));
    ASSERT_NE(at, std::string::npos);
    // Rounds down to the start of the page: an offset of 10000 gives 10000 / 4096 = 2, so page is
    // 8192.
    const std::size_t page = at / 4096 * 4096;
    std::fill(bytes.begin() + std::ptrdiff_t(page), bytes.begin() + std::ptrdiff_t(page + 4096), '\0');
    writeFile(path, bytes);

    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("moved to"), std::string::npos) << logLines[0];
    EXPECT_EQ(readFile(path + ".damaged"), bytes);
    int kept = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string value = store->getString("key" + std::to_string(i), "");
        if (!value.empty()) {
            EXPECT_EQ(value, valueOf(i));
            ++kept;
        }
    }
    EXPECT_EQ(store->getString("key200", "lost"), "lost");
    EXPECT_EQ(store->getString("key0", ""), valueOf(0));
    EXPECT_EQ(store->getString("key399", ""), valueOf(399));
    // At 80 bytes a row, for a value of up to 72 bytes and a key of up to 6, a page holds 4096 /
    // 80 = 51 rows, so at least 349 must remain.
    EXPECT_GE(kept, 400 - 4096 / 80) << "more than one page's rows were lost";
    store.reset();
    store = SqliteSettingsStore::open(path);
    EXPECT_EQ(store->getString("key399", ""), valueOf(399)) << "the recovered rows are in the fresh store";
}

// A store the program may only read answers what it holds; new values wait in memory.
class ReadOnlyStoreTest : public StoreFailureTest {
protected:
    void SetUp() override {
        StoreFailureTest::SetUp();
        if (geteuid() != 0)
            return; // permissions alone keep an ordinary user out
        disk = dir / "disk";
        fs::create_directory(disk);
        if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "a read-only file system is simulated with a tmpfs, which needs root";
        mounted = true;
        path = (disk / "settings.db").string();
    }
    void TearDown() override {
        if (mounted)
            umount2(disk.c_str(), MNT_DETACH);
        else
            fs::permissions(dir, fs::perms::owner_all);
        StoreFailureTest::TearDown();
    }
    void makeReadOnly() {
        if (mounted) {
            ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
        } else {
            fs::permissions(path, fs::perms::owner_read);
            fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        }
    }
    fs::path disk;
    bool mounted = false;
};

TEST_F(ReadOnlyStoreTest, AnswersWhatItHoldsAndKeepsNewValuesInMemory) {
    writeRows(path, 5);
    makeReadOnly();
    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("row3", -1), 3);
    EXPECT_FALSE(store->setInt("row3", 30));
    EXPECT_FALSE(store->setFloat("AdScale", 0.5f));
    EXPECT_EQ(store->getInt("row3", -1), 30);
    EXPECT_EQ(store->getInt("row4", -1), 4);
    EXPECT_EQ(store->getFloat("AdScale", 0), 0.5f);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(logLines.size(), 1u) << ::testing::PrintToString(logLines);
    EXPECT_TRUE(filesNamed("damaged").empty());
}

// A store of count rows written in one transaction, as the store lays them out: fast enough
// for the large stores the recovery tests need.
void writeManyRows(const std::string& path, int count) {
    SqliteSettingsStore::open(path).reset(); // the store's own table
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO settings (key, type, value) VALUES (?1, 'string', ?2)", -1, &st,
                       nullptr);
    for (int i = 0; i < count; ++i) {
        const std::string key = "key" + std::to_string(i), value = valueOf(i);
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Zeroes the 4096-byte page that holds row i's value (or page n itself when n > 0).
void zeroPage(const std::string& path, int row, std::size_t n = 0) {
    std::string bytes = engine::fixtures::readFile(path);
    const std::size_t page = n > 0 ? (n - 1) * 4096 : bytes.find(valueOf(row)) / 4096 * 4096;
    ASSERT_LT(page, bytes.size());
    std::fill(bytes.begin() + std::ptrdiff_t(page), bytes.begin() + std::ptrdiff_t(page + 4096), '\0');
    engine::fixtures::writeFile(path, bytes);
}

int rowsKept(SqliteSettingsStore& store, int count) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const std::string value = store.getString("key" + std::to_string(i), "");
        kept += value == valueOf(i);
        EXPECT_TRUE(value.empty() || value == valueOf(i)) << i;
    }
    return kept;
}

// The table's root page is interior: with it zeroed SQLite reaches no leaf, yet every leaf is
// whole and every row is carried over.
TEST_F(StoreFailureTest, AZeroedRootPageLosesNoRowOnIntactLeaves) {
    writeManyRows(path, 3001);
    zeroPage(path, 0, 2);
    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(logged("3001 rows recovered")) << ::testing::PrintToString(logLines);
    EXPECT_EQ(rowsKept(*store, 3001), 3001);
}

// A recovery killed before it is done leaves the damaged store in its place, and the next start
// recovers it again: wherever the kill lands, no row on an intact leaf is lost.
TEST_F(StoreFailureTest, ARecoveryCutShortIsDoneAgainAtTheNextStart) {
    constexpr int kRows = 100'000;
    struct Cut {
        const char* when;
        std::string awaits; // the kill comes once a file whose name holds this shows, or at 0.4 s
    };
    for (const Cut& cut :
         {Cut{"while the rows are written", ".part-"}, Cut{"once moved aside", ".damaged"}}) {
        SCOPED_TRACE(cut.when);
        for (const std::string& name : filesNamed("settings.db"))
            fs::remove(dir / name);
        writeManyRows(path, kRows);
        zeroPage(path, kRows / 2);
        const pid_t child = fork();
        if (child == 0) {
            SqliteSettingsStore::open(path).reset();
            _exit(0);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (filesNamed(cut.awaits).empty() && std::chrono::steady_clock::now() < deadline)
            usleep(500);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        auto store = SqliteSettingsStore::open(path);
        ASSERT_TRUE(store);
        EXPECT_GE(rowsKept(*store, kRows), kRows - 4096 / 80);
        EXPECT_TRUE(filesNamed(".part-").empty()) << "a half-written recovery was left behind";
        EXPECT_TRUE(filesNamed(".recovered").empty());
    }
}

// A damaged copy with no store beside it was never recovered (a recovery cut short by an earlier
// version): its rows are recovered at the next start. A finished recovery still waiting beside a
// moved-aside store goes into place.
TEST_F(StoreFailureTest, WhatAnEarlierCutLeftIsTakenUp) {
    writeManyRows(path, 500);
    zeroPage(path, 250);
    fs::rename(path, path + ".damaged");
    {
        auto store = SqliteSettingsStore::open(path);
        EXPECT_GE(rowsKept(*store, 500), 500 - 4096 / 80);
        EXPECT_TRUE(logged("never recovered")) << ::testing::PrintToString(logLines);
    }
    fs::rename(path, path + ".recovered");
    fs::remove(path + "-wal");
    auto store = SqliteSettingsStore::open(path);
    EXPECT_GE(rowsKept(*store, 500), 500 - 4096 / 80);
    EXPECT_FALSE(fs::exists(path + ".recovered"));
}

TEST_F(StoreFailureTest, EveryDamagedCopyKeepsItsOwnName) {
    const std::string first(4000, 'a'), second(4000, 'b');
    writeFile(path, first);
    // Opening moves the damaged file aside and starts a fresh store; reset() closes it at once so
    // that the next bytes can be written over it.
    SqliteSettingsStore::open(path).reset();
    writeFile(path, second);
    SqliteSettingsStore::open(path).reset();

    EXPECT_EQ(readFile(path + ".damaged"), first);
    EXPECT_EQ(readFile(path + ".damaged-2"), second);
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[1].find("moved to " + path + ".damaged-2"), std::string::npos) << logLines[1];
}

} // namespace
