// The page's store copies the data folder into the browser's lasting storage after every write
// that reached the disk, and only then: a flush with nothing waiting copies nothing.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/settings/sqlite_settings_store.h"
#include "hosts/web/synced_settings_store.h"

namespace {

namespace fs = std::filesystem;

class SyncedStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "glimmoto-synced-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::unique_ptr<web::SyncedSettingsStore> open() {
        return std::make_unique<web::SyncedSettingsStore>(
            engine::SqliteSettingsStore::open(engine::settingsPath(dir.string())), [this] { ++syncs; });
    }

    fs::path dir;
    int syncs = 0;
};

TEST_F(SyncedStore, CopiesOnceAWriteAndNeverForAFlushWithNothingWaiting) {
    auto store = open();
    // As the bridge writes: set, then flush.
    ASSERT_TRUE(store->setBool("isAdLoaded", true));
    store->flush();
    EXPECT_EQ(syncs, 1) << "the flush copied the folder a second time";
    store->flush();
    EXPECT_EQ(syncs, 1);
}

TEST_F(SyncedStore, AValueKeptInMemoryIsCopiedOnceTheFlushWritesIt) {
    auto store = open();
    fs::create_directory(dir / "settings.sqlite-wal"); // the journal cannot be opened
    EXPECT_FALSE(store->setFloat("AdScale", 0.5f));
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(syncs, 0) << "nothing new reached the folder";
    fs::remove(dir / "settings.sqlite-wal");
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(syncs, 1);
}

} // namespace
