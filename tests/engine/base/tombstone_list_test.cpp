// The registry under the action manager, the scheduler and the event dispatcher: positions hold
// while a walk is on, the dead go only once they outnumber the living, and what a dead entry held
// is let go after the list is whole again.
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "engine/base/tombstone_list.h"

namespace {

struct Entry {
    int value = 0;
    std::shared_ptr<std::function<void()>> onRelease{}; // runs when the last copy goes
    bool dead = false;
};

std::shared_ptr<std::function<void()>> releasing(std::function<void()> fn) {
    return std::shared_ptr<std::function<void()>>(new std::function<void()>(std::move(fn)),
                                                  [](std::function<void()>* f) {
                                                      (*f)();
                                                      delete f;
                                                  });
}

using List = engine::TombstoneList<Entry, std::deque<Entry>>;

TEST(TombstoneList, TheDeadGoOnlyOnceTheyOutnumberTheLivingAndNeverDuringAWalk) {
    List list;
    for (int i = 0; i < 4; ++i) {
        list.push({i});
    }
    int reindexed = 0;
    const auto reindex = [&](const auto&) { ++reindexed; };

    list.bury(list[0]);
    EXPECT_FALSE(list.sweep(reindex)); // one dead of four
    EXPECT_EQ(list.size(), 4u);
    list.bury(list[1]);
    {
        const auto outer = list.walk();
        const auto inner = list.walk();
        EXPECT_FALSE(list.sweep(reindex)); // half dead, but walked
    }
    EXPECT_TRUE(list.sweep(reindex));
    EXPECT_EQ(reindexed, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.liveCount(), 2u);
    EXPECT_EQ(list[0].value, 2);
    EXPECT_EQ(list[1].value, 3);
}

TEST(TombstoneList, ADeadEntrysPayloadIsLetGoAfterTheListIsReindexed) {
    List list;
    bool reindexedFirst = false;
    bool reindexed = false;
    list.push({0, releasing([&] { reindexedFirst = reindexed; })});
    list.push({1});
    list.bury(list[0]);
    EXPECT_TRUE(list.sweep([&](const auto& entries) {
        reindexed = true;
        EXPECT_EQ(entries.size(), 1u);
    }));
    EXPECT_TRUE(reindexedFirst);
}

TEST(TombstoneList, RemovalFromInsideAWalkOverPositionsIsSafe) {
    List list;
    for (int i = 0; i < 3; ++i) {
        list.push({i});
    }
    const std::vector<std::uint32_t> positions{0, 1, 2, 7}; // 7: a stale position
    std::vector<int> seen;
    list.forEachLiveAt(positions, [&](Entry& e) {
        seen.push_back(e.value);
        if (e.value == 0) {
            list.bury(list[1]); // the callback removes a later entry
            list.push({3});     // and adds one
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
}

TEST(TombstoneList, TakingAllEmptiesTheListAndStartsANewGeneration) {
    List list;
    list.push({0});
    const unsigned before = list.generation();
    const std::deque<Entry> doomed = list.takeAll();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_NE(list.generation(), before);
    ASSERT_EQ(doomed.size(), 1u);
    EXPECT_TRUE(doomed[0].dead);
}

} // namespace
