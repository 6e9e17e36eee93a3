#include <gtest/gtest.h>

#include "engine/settings/settings_store.h"

namespace engine {
namespace {

TEST(MemorySettingsStore, TypedValuesWithDefaults) {
    MemorySettingsStore store;
    EXPECT_EQ(store.getInt("missing", 7), 7);
    EXPECT_EQ(store.getString("missing", "x"), "x");
    store.setBool("AdScale", true);
    store.setInt("count", 3);
    store.setFloat("scale", 0.8f);
    store.setString("name", "Glimmoto");
    EXPECT_TRUE(store.getBool("AdScale", false));
    EXPECT_EQ(store.getInt("count", 0), 3);
    EXPECT_FLOAT_EQ(store.getFloat("scale", 0), 0.8f);
    EXPECT_EQ(store.getString("name", ""), "Glimmoto");
    // Numbers read across number types; a string asked as a number gives the default.
    EXPECT_FLOAT_EQ(store.getFloat("count", 0), 3.0f);
    EXPECT_EQ(store.getInt("name", -1), -1);
    store.setInt("count", 4);
    EXPECT_EQ(store.getInt("count", 0), 4);
}

} // namespace
} // namespace engine
