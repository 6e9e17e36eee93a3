// The printf/strtod forms the web build uses must agree with charconv on what a number is and
// on how it is written.
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "engine/base/number_text.h"

namespace {

TEST(NumberText, PortableShortestTextReadsBackAndIsWrittenAsCharconvWritesIt) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so it is stored as 16777216. For -0.0f the
    // read-back check proves little, as -0 equals 0; only the comparison of the texts notices a
    // lost minus sign. The last two are the ends of the positive range.
    const float floats[] = {0.1f,
                            1.0f / 3,
                            100.0f,
                            1200.0f,
                            1e20f,
                            -2.5f,
                            1.0f / 60,
                            1e-30f,
                            1e-5f,
                            0.0f,
                            -0.0f,
                            16777217.0f,
                            3.14159f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    for (float f : floats) {
        const std::string text = engine::portable::shortestText(f);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
        EXPECT_EQ(text, engine::shortestText(f));
    }
    // 0.30000000000000004 needs all 17 digits to read back as the same double, and 5e-324 is the
    // smallest one above zero.
    const double doubles[] = {0.1,  1.0 / 3, 1e300,  -123456.789,        123456789.0,
                              1e16, 0.001,   5e-324, 0.30000000000000004};
    for (double d : doubles) {
        const std::string text = engine::portable::shortestText(d);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
        EXPECT_EQ(text, engine::shortestText(d));
    }
}

TEST(NumberText, BothParsersTakeAndRefuseTheSameTexts) {
    struct Case {
        const char* text;
        bool number;
    };
    // strtod by itself would accept the leading space, the plus sign and the hex form, and would
    // read just the front of "1.5x" or "1e". The portable parser therefore has to check the start
    // of the text and that all of it was used.
    const Case cases[] = {{"0.5", true},   {"-3", true},   {"1e-3", true}, {".25", true}, {"12.", true},
                          {"", false},     {" 1", false},  {"1 ", false},  {"+1", false}, {"0x10", false},
                          {"1.5x", false}, {"abc", false}, {"-", false},   {"1e", false}};
    for (const Case& c : cases) {
        const auto viaCharconv = engine::parseDouble(c.text);
        const auto viaStrtod = engine::portable::parseDouble(c.text);
        EXPECT_EQ(viaCharconv.has_value(), c.number) << '"' << c.text << '"';
        EXPECT_EQ(viaStrtod.has_value(), c.number) << '"' << c.text << '"';
        // A parser that disagreed is already reported above. Reading an empty optional would be
        // undefined, so values are compared only when both have one.
        if (viaCharconv && viaStrtod) {
            EXPECT_EQ(*viaCharconv, *viaStrtod) << c.text;
        }
    }
}

} // namespace
