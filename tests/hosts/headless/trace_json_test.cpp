// Trace lines are valid JSON whatever goes into them, and the reader gets the values back.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string_view>

#include "hosts/common/json_line.h"
#include "hosts/headless/trace_event.h"

namespace {

using headless::TraceEvent;

TEST(TraceJson, StringsRoundTripThroughEscapes) {
    // The string with a zero byte needs its explicit length of 5; built from the literal alone it
    // would end at the zero and test nothing.
    const std::string cases[] = {"",
                                 "plain",
                                 "quote \" and \\ back",
                                 "tab\tnew\nline\r",
                                 std::string("nul\0x", 5),
                                 "\x01\x1f\x7f",
                                 "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"};
    for (const auto& s : cases) {
        TraceEvent e(common::JsonLine("echo").str("text", s).text(0));
        EXPECT_EQ(e.ev(), "echo") << e.line();
        EXPECT_EQ(e.str("text"), s) << e.line();
    }
}

// A strict decoder (RFC 3629): no overlongs, no surrogates, nothing past U+10FFFF.
bool strictUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Sequence length from the lead byte. Zero marks a byte that cannot start a character: a
        // continuation byte, 0xC0, 0xC1 or anything above 0xF4.
        const std::size_t n = c < 0x80                 ? 1
                              : c >= 0xC2 && c <= 0xDF ? 2
                              : c >= 0xE0 && c <= 0xEF ? 3
                              : c >= 0xF0 && c <= 0xF4 ? 4
                                                       : 0;
        if (n == 0 || i + n > s.size())
            return false;
        // Keeps the payload bits of the lead byte: for n = 3 the mask is 0x7F >> 3 = 0x0F. Each
        // following byte then adds six bits.
        std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (b & 0x3F);
        }
        // Smallest code point that needs n bytes, indexed by n. A three-byte sequence that decodes
        // to less than 0x800 is overlong and is refused.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

TEST(TraceJson, BytesThatAreNotUtf8AreReplaced) {
    const std::string cases[] = {"\xff",
                                 "\xc3",
                                 "\xc0\xaf",
                                 "\xed\xa0\x80",
                                 "\xf4\x90\x80\x80",
                                 "ok\xe2\x82",
                                 "\xf5\x80\x80",
                                 "\xf8\x88\x80\x80\x80",
                                 "\xe0\x80\xaf",
                                 "\xf0\x80\x80\xaf"};
    for (const auto& s : cases) {
        // The bad bytes go in both as a value and as a key, since either could break the line.
        std::string line = common::JsonLine("echo").str("text", s).str(s, "as a key too").text(0);
        EXPECT_TRUE(strictUtf8(line)) << line;
        TraceEvent e(line);
        // Has to be an assertion that stops the test, because the next line dereferences the
        // optional.
        ASSERT_TRUE(e.str("text")) << line;
        // These three bytes are U+FFFD, the replacement character, so bad input must leave a
        // visible mark and not just vanish.
        EXPECT_NE(e.str("text")->find("\xef\xbf\xbd"), std::string::npos) << line;
    }
}

TEST(TraceJson, NumbersAreShortAndAlwaysFinite) {
    TraceEvent e(common::JsonLine("x")
                     .num("third", 1.0 / 3.0)
                     .numFloat("tenth", 0.1f)
                     .num("nan", std::nan(""))
                     .num("inf", std::numeric_limits<double>::infinity())
                     .num("negzero", -0.0)
                     .integer("big", 1LL << 40)
                     .text(1.5));
    EXPECT_EQ(e.t(), 1.5);
    // Compared exactly: num() writes enough digits for a double to come back unchanged.
    EXPECT_EQ(e.num("third"), 1.0 / 3.0);
    EXPECT_EQ(e.raw("tenth"), "0.1");
    // JSON has no way to write NaN or infinity, so both become null and the line stays valid.
    EXPECT_EQ(e.raw("nan"), "null");
    EXPECT_EQ(e.raw("inf"), "null");
    EXPECT_EQ(e.raw("negzero"), "0");
    // 2^40 is well below 2^53, so the double read back holds the integer exactly.
    EXPECT_EQ(e.num("big"), static_cast<double>(1LL << 40));
}

TEST(TraceJson, NestedValuesAreKeptRaw) {
    TraceEvent e(common::JsonLine("analytics")
                     .str("event", "MainScreen")
                     .raw("params", R"({"item_id":"LId5","nested":{"a":[1,"]}"]}})")
                     .strings("args", {"a", "b,c"})
                     .boolean("flag", false)
                     .text(0));
    EXPECT_EQ(e.str("event"), "MainScreen");
    // The "]}" inside a string must not close anything, so the reader has to follow quotes as well
    // as count brackets.
    EXPECT_EQ(e.raw("params"), R"({"item_id":"LId5","nested":{"a":[1,"]}"]}})");
    EXPECT_EQ(e.raw("args"), R"(["a","b,c"])");
    EXPECT_EQ(e.boolean("flag"), false);
    EXPECT_FALSE(e.has("missing"));
    // Asking for a string where another type is stored gives no value, not the text "false".
    EXPECT_EQ(e.str("flag"), std::nullopt);
}

TEST(TraceJson, ReaderRejectsBrokenLinesWithoutCrashing) {
    // Several cases hold a readable "ev" before the error, yet must give an empty one: a line
    // counts as a whole or not at all. The 100000 open brackets would exhaust the stack of a
    // reader that recursed without a limit.
    const std::string cases[] = {"",
                                 "not json",
                                 "{",
                                 R"({"ev":"x")",
                                 R"({"ev":"x",})",
                                 R"({"ev":"\u12"})",
                                 std::string(100000, '[') + "1",
                                 R"({"ev":"x"} trailing)"};
    for (const auto& s : cases) {
        TraceEvent e(s);
        EXPECT_EQ(e.ev(), "") << s.substr(0, 40);
    }
}

} // namespace
