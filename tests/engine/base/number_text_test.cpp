// The printf/strtod forms the web build uses must agree with charconv on what a number is.
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "engine/base/number_text.h"

namespace {

int significantDigits(const std::string& text) {
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (c < '0' || c > '9')
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

TEST(NumberText, PortableShortestTextReadsBackAsTheSameValueInNoMoreDigits) {
    const float floats[] = {0.1f,
                            1.0f / 3,
                            100.0f,
                            1e20f,
                            -2.5f,
                            1.0f / 60,
                            1e-30f,
                            16777217.0f,
                            3.14159f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    for (float f : floats) {
        const std::string text = engine::portable::shortestText(f);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
        EXPECT_LE(significantDigits(text), significantDigits(engine::shortestText(f))) << text;
    }
    const double doubles[] = {0.1, 1.0 / 3, 1e300, -123456.789, 5e-324, 0.30000000000000004};
    for (double d : doubles) {
        const std::string text = engine::portable::shortestText(d);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
        EXPECT_LE(significantDigits(text), significantDigits(engine::shortestText(d))) << text;
    }
}

TEST(NumberText, BothParsersTakeAndRefuseTheSameTexts) {
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {{"0.5", true},   {"-3", true},   {"1e-3", true}, {".25", true}, {"12.", true},
                          {"", false},     {" 1", false},  {"1 ", false},  {"+1", false}, {"0x10", false},
                          {"1.5x", false}, {"abc", false}, {"-", false},   {"1e", false}};
    for (const Case& c : cases) {
        const auto viaCharconv = engine::parseDouble(c.text);
        const auto viaStrtod = engine::portable::parseDouble(c.text);
        EXPECT_EQ(viaCharconv.has_value(), c.number) << '"' << c.text << '"';
        EXPECT_EQ(viaStrtod.has_value(), c.number) << '"' << c.text << '"';
        if (viaCharconv && viaStrtod) {
            EXPECT_EQ(*viaCharconv, *viaStrtod) << c.text;
        }
    }
}

} // namespace
