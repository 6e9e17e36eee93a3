/*
 * Two tables pair UTF-16 text with its UTF-8 form, and each table is run through one of the two
 * converters. Ill-formed input is expected to come out as U+FFFD, which is EF BF BD in UTF-8, with
 * the good text around it kept. A last test chains both converters and expects the text it began
 * with.
 */
#include <gtest/gtest.h>

#include "hosts/jni/jni_utf.h"

namespace {

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

// Java strings may carry lone surrogates; the game must get valid UTF-8 either way.
TEST(JniUtf, Utf16ToUtf8) {
    // A lone surrogate uses up just itself. In D83D D83D DE00 the first unit becomes U+FFFD, and
    // the second still pairs with DE00 to give U+1F600.
    const Utf16Case cases[] = {
        {"ascii", u"home", "home"},
        {"two-byte", u"h\u00e9", "h\xC3\xA9"},
        {"three-byte", u"\u20AC", "\xE2\x82\xAC"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high at end", std::u16string{u'a', char16_t(0xD800)}, "a\xEF\xBF\xBD"},
        {"lone low", std::u16string{char16_t(0xDC00), u'b'},
         "\xEF\xBF\xBD"
         "b"},
        {"high then high then low", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"embedded nul", std::u16string{u'a', u'\0', u'b'}, std::string("a\0b", 3)},
        {"empty", u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jnihost::utf16ToUtf8(c.utf16), c.utf8) << c.name;
}

// C++ strings handed to Java may hold stray bytes; they must not reach the JVM as broken text.
TEST(JniUtf, Utf8ToUtf16) {
    // The number of U+FFFD is part of the contract: the cut-off E2 82 gives one, ED A0 80 gives
    // one, but C0 AF gives two.
    const Utf16Case cases[] = {
        {"ascii", u"/HomeScreen.png", "/HomeScreen.png"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"stray continuation", u"a\uFFFDb",
         "a\x80"
         "b"},
        {"truncated at end", u"a\uFFFD", "a\xE2\x82"},
        {"broken sequence keeps the next char", u"\uFFFDx", "\xE2x"},
        {"overlong", u"\uFFFD\uFFFD", "\xC0\xAF"},
        {"encoded surrogate", u"\uFFFD", "\xED\xA0\x80"},
        {"beyond U+10FFFF", u"\uFFFD", "\xF4\x90\x80\x80"},
        {"invalid lead", u"\uFFFD\uFFFD", "\xFF\xFE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jnihost::utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(JniUtf, RoundTripOfValidText) {
    const std::string text = "Glimmoto \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(jnihost::utf16ToUtf8(jnihost::utf8ToUtf16(text)), text);
}

} // namespace
