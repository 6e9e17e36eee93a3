// A host call either finds exactly its (class, name, signature) or is skipped without a trace.
#include <gtest/gtest.h>

#include "hosts/common/host_method_table.h"

namespace {

// The three strings that together pick out a host method.
struct Lookup {
    const char* cls;
    const char* method;
    const char* signature;
};

class HostLookupMiss : public ::testing::TestWithParam<Lookup> {};

// Asks for a near match of the one registered method; the empty optional tells the caller it was a
// miss, and neither the method nor the observer may run.
TEST_P(HostLookupMiss, IsSkippedWithoutAnyReport) {
    common::HostMethodTable table;
    int calls = 0, observed = 0;
    table.add("org/game/AppActivity", "callShare", "(Ljava/lang/String;)V", [&](const auto&) {
        ++calls;
        return std::optional<std::string>{""};
    });
    table.setCallObserver([&](auto&&...) { ++observed; });
    auto l = GetParam();
    EXPECT_EQ(table.callStaticMethod(l.cls, l.method, l.signature, {std::string("x")}), std::nullopt);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(observed, 0);
}

// The first three cases each change one part of the registered key: the signature, the letter case
// of the name, then the class.
INSTANTIATE_TEST_SUITE_P(
    Misses, HostLookupMiss,
    ::testing::Values(Lookup{"org/game/AppActivity", "callShare", "()V"},
                      Lookup{"org/game/AppActivity", "callshare", "(Ljava/lang/String;)V"},
                      Lookup{"org/game/Other", "callShare", "(Ljava/lang/String;)V"}, Lookup{"", "", ""}));

TEST(HostMethodTable, FoundMethodGetsItsArgumentsAndGivesItsResult) {
    common::HostMethodTable table;
    std::vector<platform::HostArg> seen;
    table.add("A", "ask", "(Ljava/lang/String;I)Ljava/lang/String;",
              [&](const std::vector<platform::HostArg>& args) {
                  // Copied out so that the arguments can be checked after the call has returned.
                  seen = args;
                  return std::optional<std::string>{"7"};
              });
    table.add("A", "quiet", "()V", [](const auto&) { return std::optional<std::string>{}; });
    int observed = 0;
    table.setCallObserver([&](auto&&...) { ++observed; });

    EXPECT_EQ(
        table.callStaticMethod("A", "ask", "(Ljava/lang/String;I)Ljava/lang/String;", {std::string("q"), 3}),
        "7");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::get<std::string>(seen[0]), "q");
    EXPECT_EQ(std::get<int>(seen[1]), 3);
    // A void method that was found still answers (with an empty string), unlike a miss.
    EXPECT_EQ(table.callStaticMethod("A", "quiet", "()V", {}), std::string{});
    // Both calls found their method, so the observer ran twice, even for the one that gave no
    // value.
    EXPECT_EQ(observed, 2);
}

// The callable removes its own entry while it is still running, so the table has to keep it alive
// until it returns.
TEST(HostMethodTable, MethodMayReplaceItselfWhileRunning) {
    common::HostMethodTable table;
    table.add("A", "once", "()V", [&](const auto&) {
        table.remove("A", "once", "()V");
        return std::optional<std::string>{""};
    });
    // Tests whether the optional holds a value, so the empty string counts as found; the second
    // call gets none, as the entry is gone.
    EXPECT_TRUE(table.callStaticMethod("A", "once", "()V", {}));
    EXPECT_FALSE(table.has("A", "once", "()V"));
    EXPECT_FALSE(table.callStaticMethod("A", "once", "()V", {}));
}

} // namespace
