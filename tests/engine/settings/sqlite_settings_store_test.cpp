/*
 * Checks that typed settings kept in an SQLite file read back with their value and type, from the
 * open store and after reopening. Tests typically write through a store, release it by an inner
 * block or reset(), and open the same path again, so that the second answer comes from the file
 * and not from memory. The fixture's logLines show what was reported on the way. One test kills a
 * writing child process, and a parameterised suite puts damaged bytes at the path before the store
 * is first opened.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/render/test_assets.h"
#include "engine/settings/sqlite_settings_store.h"
#include "engine/settings/store_fixture.h"

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;

namespace {

using SqliteStoreTest = engine::fixtures::StoreTest;

TEST_F(SqliteStoreTest, ValuesKeepTheirTypeAcrossReopening) {
    // Keys that would break a query built by pasting text must be stored as plain keys.
    const std::string tricky = "x'); DROP TABLE settings; --";
    {
        auto store = SqliteSettingsStore::open(path);
        ASSERT_TRUE(store);
        store->setBool("isAdLoaded", true);
        store->setInt("count", -42);
        store->setFloat("AdScale", 0.8125f);
        // UTF-8 bytes beyond ASCII. The escape \xA9 ends at the t because t is no hex digit; a
        // letter from a to f there would be read as part of it.
        store->setString("name", "Glimmoto \xC3\xA9t\xC3\xA9");
        store->setString(tricky, "still here");
        store->setString("empty", "");
    }
    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->getBool("isAdLoaded", false));
    EXPECT_EQ(store->getInt("count", 0), -42);
    // 0.8125 is 13/16, exact in binary, so plain equality holds.
    EXPECT_EQ(store->getFloat("AdScale", 0), 0.8125f);
    EXPECT_EQ(store->getString("name", ""), "Glimmoto \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(store->getString(tricky, ""), "still here");
    // A stored empty string is a value, not a missing key, so the fallback must not appear.
    EXPECT_EQ(store->getString("empty", "fallback"), "");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SqliteStoreTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getFloat("AdScale", 0.0f), 0.0f);
    EXPECT_FALSE(store->getBool("FullScreenAdStatus", false));
    EXPECT_EQ(store->getInt("nothing", 7), 7);
    EXPECT_EQ(store->getString("nothing", "dflt"), "dflt");

    // Looks like a number, but the stored type decides: asked as an int it gives the default.
    store->setString("text", "1");
    EXPECT_EQ(store->getInt("text", 5), 5);
    store->setFloat("f", 2.5f);
    EXPECT_EQ(store->getString("f", "none"), "none");
    EXPECT_EQ(store->getInt("f", 0), 2); // numbers read across numeric types
}

TEST_F(SqliteStoreTest, EveryIntReadsBackNowAndAfterReopening) {
    // Both ends of the range and their neighbours, then 0 and -1. The default 7 used in the reads
    // is not among them, so a missing row cannot pass for a stored one.
    const int values[] = {INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1, 0, -1};
    {
        auto store = SqliteSettingsStore::open(path);
        ASSERT_TRUE(store);
        for (int v : values) {
            ASSERT_TRUE(store->setInt("i" + std::to_string(v), v));
            EXPECT_EQ(store->getInt("i" + std::to_string(v), 7), v);
        }
    }
    auto store = SqliteSettingsStore::open(path);
    for (int v : values)
        EXPECT_EQ(store->getInt("i" + std::to_string(v), 7), v);
}

// A value no store file can hold is refused at once, with one log line, and holds up nothing.
TEST_F(SqliteStoreTest, ValuesTheStoreCannotHoldAreRefused) {
    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    // Good values go in first, so the end of the test can show that a refused write leaves the
    // earlier value alone.
    ASSERT_TRUE(store->setFloat("f", 0.5f));
    ASSERT_TRUE(store->setString("s", "short"));
    // SQLite stores a NaN as NULL, so it could not be read back as a number.
    EXPECT_FALSE(store->setFloat("f", std::nanf("")));
    // One byte over SQLite's default limit of 1,000,000,000. The test needs about a gigabyte of
    // memory for this string.
    EXPECT_FALSE(store->setString("s", std::string(1'000'000'001, 'x'))) << "longer than SQLite stores";
    EXPECT_EQ(logLines.size(), 2u) << ::testing::PrintToString(logLines);
    EXPECT_TRUE(store->setInt("after", 1)) << "a refused value held up a later write";
    // A refused value is not queued for a later attempt, which could never succeed.
    EXPECT_EQ(store->pendingCount(), 0u);
    // Closes the first store before the second opens; the assignment alone would open the new one
    // while the old one still lived.
    store.reset();
    store = SqliteSettingsStore::open(path);
    EXPECT_EQ(store->getFloat("f", -1), 0.5f);
    EXPECT_EQ(store->getString("s", ""), "short");
}

TEST_F(SqliteStoreTest, OverwritingChangesValueAndType) {
    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    store->setFloat("AdScale", 1.0f);
    store->setFloat("AdScale", 0.5f);
    EXPECT_EQ(store->getFloat("AdScale", 0), 0.5f);
    store->setString("AdScale", "wide");
    EXPECT_EQ(store->getString("AdScale", ""), "wide");
    // The number is gone along with its type: neither 0.5 nor 1.0 may show through the string.
    EXPECT_EQ(store->getFloat("AdScale", -1), -1);
}

// A child writes a stream of keys and reports each one after its call returned; it is killed
// mid-stream. Every reported write must be in the reopened store.
TEST_F(SqliteStoreTest, EveryReturnedWriteSurvivesSigkill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto store = SqliteSettingsStore::open(path);
        // _exit() leaves without running the exit handlers and buffered output the child inherited
        // from the test process.
        if (!store)
            _exit(2);
        // Far more writes than should finish before the kill; reaching the end makes the check on
        // the exit status fail.
        for (int i = 0; i < 1000000; ++i) {
            const std::string key = "k" + std::to_string(i);
            switch (i % 4) {
            case 0:
                store->setInt(key, i);
                break;
            case 1:
                store->setFloat(key, float(i) + 0.25f);
                break;
            case 2:
                store->setBool(key, true);
                break;
            default:
                store->setString(key, "v" + std::to_string(i));
                break;
            }
            // Sent after the setter has returned, so a number i in the pipe means that the writes
            // up to i had all returned.
            if (write(fds[1], &i, sizeof i) != sizeof i)
                _exit(3);
        }
        _exit(0);
    }
    // The parent's copy of the write end must go, or the reads after the kill would wait for ever
    // instead of seeing the end of the pipe.
    close(fds[1]);
    int last = -1, n = 0;
    // Also ends when the child exits early, as read() then returns 0; the check on last below
    // catches that.
    while (last < 150 && read(fds[0], &n, sizeof n) == sizeof n)
        last = n;
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing is writing to the store when it is
    // reopened.
    waitpid(child, &status, 0);
    while (read(fds[0], &n, sizeof n) == sizeof n)
        last = n; // reports sent just before the kill
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";
    ASSERT_GE(last, 150);

    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    // Stops at the last reported key. The one after it may or may not be there, as the kill can
    // land between a write and its report.
    for (int i = 0; i <= last; ++i) {
        const std::string key = "k" + std::to_string(i);
        switch (i % 4) {
        case 0:
            ASSERT_EQ(store->getInt(key, -1), i) << key;
            break;
        case 1:
            // Exact comparison works: i is below 1,000,000, and with the added quarter it still
            // fits a float's 24 bits.
            ASSERT_EQ(store->getFloat(key, -1), float(i) + 0.25f) << key;
            break;
        case 2:
            ASSERT_TRUE(store->getBool(key, false)) << key;
            break;
        default:
            ASSERT_EQ(store->getString(key, ""), "v" + std::to_string(i)) << key;
            break;
        }
    }
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

// Writes a real store with enough rows to span several pages and returns its bytes.
std::string realStoreBytes(const std::string& p) {
    {
        // The inner block closes the store before its file is read and removed.
        auto store = SqliteSettingsStore::open(p);
        for (int i = 0; i < 400; ++i)
            store->setString("key" + std::to_string(i), std::string(40, 'x'));
    }
    std::string bytes = engine::fixtures::readFile(p);
    std::filesystem::remove(p);
    return bytes;
}

// A well-formed database whose settings table has other columns than the store's, so it can be
// told apart by its layout but not by broken pages.
std::string foreignDatabaseBytes(const std::string& p) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE settings (x INTEGER); INSERT INTO settings VALUES (1);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    std::string bytes = engine::fixtures::readFile(p);
    std::filesystem::remove(p);
    return bytes;
}

// The name becomes part of the test's name, so it holds letters only. The function returns the
// bytes of a damaged file and may use the scratch path to build them.
struct Damage {
    const char* name;
    std::string (*make)(const std::string& scratchPath);
};

class DamagedStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithOneLogLineAndAFreshStoreStarts) {
    // Built beside the store's path, so nothing is left there but the bytes written next.
    const std::string bytes = GetParam().make((dir / "scratch.db").string());
    writeFile(path, bytes);

    auto store = SqliteSettingsStore::open(path);
    ASSERT_TRUE(store);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("damaged"), std::string::npos) << logLines[0];
    // Compared inside EXPECT_TRUE so that a failure prints the message and not thousands of raw
    // bytes.
    EXPECT_TRUE(readFile(path + ".damaged") == bytes) << "the damaged file was not kept as it was";

    // In the files made from a real store key1 holds a string, so as an int it gives the default
    // whether or not its row was recovered.
    EXPECT_EQ(store->getInt("key1", -1), -1);
    store->setFloat("AdScale", 1.0f);
    store.reset();
    store = SqliteSettingsStore::open(path);
    EXPECT_EQ(store->getFloat("AdScale", 0), 1.0f);
    // Still the one line from the first open: reopening the fresh store reports nothing.
    EXPECT_EQ(logLines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(Damage{"Text",
                             [](const std::string&) { return std::string(3000, 'a') + "not a database\n"; }},
                      Damage{"ZeroFilled", [](const std::string&) { return std::string(8192, '\0'); }},
                      Damage{"Truncated",
                             [](const std::string& p) {
                                 std::string b = realStoreBytes(p);
                                 // The extra 100 bytes make the cut fall inside a page, not
                                 // between two.
                                 return b.substr(0, b.size() / 2 + 100);
                             }},
                      Damage{"OverwrittenPages",
                             [](const std::string& p) {
                                 std::string b = realStoreBytes(p);
                                 // The first 4096 bytes stay whole, SQLite's header among them, so
                                 // the file still passes for a database at first sight and the
                                 // damage shows in later pages.
                                 for (std::size_t i = 4096; i < b.size(); i += 7)
                                     b[i] = char(i * 31);
                                 return b;
                             }},
                      Damage{"ForeignTable", foreignDatabaseBytes}),
    [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

// A trailing slash is not doubled, and an empty folder gives a relative name, not one at the root.
TEST(SettingsPath, JoinsTheFolderAndTheStoresNameOnce) {
    EXPECT_EQ(engine::settingsPath("/data/app"), "/data/app/settings.sqlite");
    EXPECT_EQ(engine::settingsPath("/data/app/"), "/data/app/settings.sqlite");
    EXPECT_EQ(engine::settingsPath(""), "settings.sqlite");
}

// SQLite creates a missing file but not missing folders, so there is no place for the store and
// open() returns null with one log line.
TEST_F(SqliteStoreTest, UnwritablePlaceGivesNull) {
    EXPECT_FALSE(SqliteSettingsStore::open((dir / "no" / "such" / "dir" / "s.db").string()));
    EXPECT_EQ(logLines.size(), 1u);
}

} // namespace
