/*
 * Checks that the recording store passes on the result of a write and traces it as "written",
 * whether or not the store beneath accepted it. Each case wraps a fresh inner store, and the sink
 * parses every line at once so that its fields can be checked by name.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "hosts/common/recording_store.h"
#include "hosts/headless/trace_event.h"

namespace {

// A store whose disk takes nothing: every write fails, values stay readable from memory.
class RefusingStore : public engine::MemorySettingsStore {
public:
    // Calls the base first so that the value can be read back, then reports failure. This
    // separates "kept in memory" from "written", which a plain failing stub would not.
    bool setBool(const std::string& key, bool value) override {
        MemorySettingsStore::setBool(key, value);
        return false;
    }
    bool setString(const std::string& key, const std::string& value) override {
        MemorySettingsStore::setString(key, value);
        return false;
    }
};

// The trace says whether each write reached the disk, next to the keys it always had.
TEST(RecordingStore, TraceSaysWhetherTheWriteReachedTheDisk) {
    struct Case {
        bool refuse;
        bool written;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        std::vector<headless::TraceEvent> lines;
        std::unique_ptr<engine::SettingsStore> inner;
        if (c.refuse)
            inner = std::make_unique<RefusingStore>();
        else
            inner = std::make_unique<engine::MemorySettingsStore>();
        // The recording store takes ownership of the inner store, while the sink only refers to
        // lines, which is declared earlier and so outlives it.
        common::RecordingStore store(std::move(inner),
                                     [&](const common::JsonLine& line) { lines.emplace_back(line.text(0)); });
        EXPECT_EQ(store.setBool("isAdLoaded", true), c.written);
        EXPECT_EQ(store.setString("name", "x"), c.written);
        EXPECT_TRUE(store.getBool("isAdLoaded", false)) << "kept either way";
        ASSERT_EQ(lines.size(), 2u);
        for (const auto& e : lines) {
            EXPECT_EQ(e.ev(), "store");
            EXPECT_EQ(e.str("op"), "set");
            EXPECT_TRUE(e.has("key") && e.has("type") && e.has("value")) << e.line();
            EXPECT_EQ(e.boolean("written"), c.written) << e.line();
        }
    }
}

} // namespace
