// The opaque rectangle found in a picture holds only fully opaque pixels and is a good one.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/texture/opaque_rect.h"
#include "engine/texture/texture.h"

namespace engine {
namespace {

// A picture drawn as text, a row a line: '#' opaque, '+' nearly opaque (254), '.' clear.
Image picture(const std::vector<std::string>& rows) {
    Image img;
    img.height = int(rows.size());
    img.width = rows.empty() ? 0 : int(rows[0].size());
    // Colour bytes keep the value 200 in every pixel, so only alpha, set below, tells opaque from
    // clear.
    img.rgba.assign(std::size_t(img.width) * std::size_t(img.height) * 4, 200);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            // Four bytes a pixel with alpha last: in a picture 5 wide, x = 2 and y = 1 give (5 +
            // 2) * 4 + 3 = 31.
            img.rgba[(y * std::size_t(img.width) + x) * 4 + 3] = c == '#' ? 255 : c == '+' ? 254 : 0;
        }
    }
    return img;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    long long area; // of the largest opaque rectangle
};

// Areas are worked out by hand. The hole in the 9 by 9 picture leaves 4 full rows above it, 4 * 9
// = 36. The soft edges leave 6 columns over 4 rows, 24, which beats 8 over 2. The disc gives 8 * 6
// = 48.
const Case kCases[] = {
    {"fully opaque", {"#####", "#####", "#####"}, 15},
    {"fully clear", {"....", "....", "...."}, 0},
    {"nearly opaque throughout", {"++++", "++++"}, 0},
    {"one clear pixel in the middle",
     {"#########", "#########", "#########", "#########", "####.####", "#########", "#########", "#########",
      "#########"},
     36},
    {"a ring with a hole",
     {"##########", "##########", "##########", "###....###", "###....###", "###....###", "###....###",
      "##########", "##########", "##########"},
     30},
    {"soft edges", {"..++++++..", ".+######+.", "+########+", "+########+", ".+######+.", "..++++++.."}, 24},
    {"one opaque pixel", {"...", ".#.", "..."}, 1},
    {"a disc",
     {"....##....", "..######..", ".########.", ".########.", "##########", "##########", ".########.",
      ".########.", "..######..", "....##...."},
     48},
};

class OpaqueRect : public ::testing::TestWithParam<Case> {};

TEST_P(OpaqueRect, HoldsOnlyOpaquePixelsAndIsLarge) {
    const Case& c = GetParam();
    Image img = picture(c.rows);
    const Texture texture("picture", img);
    const TexelRect r = texture.opaqueRect();
    // Only the area is compared, because the best rectangle need not be unique: the ring has 10 by
    // 3 and 3 by 10, both 30.
    EXPECT_EQ(r.area(), c.area) << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
    // x1 and y1 are exclusive, so an empty rectangle skips both loops.
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            EXPECT_EQ(c.rows[std::size_t(y)][std::size_t(x)], '#') << x << "," << y;
        }
    }
    EXPECT_EQ(texture.isOpaque(), c.area == (long long)img.width * img.height);
}

// Test names may not contain spaces, so they become underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, OpaqueRect, ::testing::ValuesIn(kCases), [](const auto& c) {
    std::string name = c.param.name;
    for (char& ch : name) {
        ch = ch == ' ' ? '_' : ch;
    }
    return name;
});

TEST(OpaqueRectOf, APictureShorterThanItsSizeHasNone) {
    Image img = picture({"####", "####"});
    // 4 * 2 pixels need 32 bytes; 12 cover just three, so the stated size cannot be relied on and
    // the result is empty.
    img.rgba.resize(12);
    EXPECT_TRUE(findOpaqueRect(img).empty());
    EXPECT_TRUE(findOpaqueRect(Image{}).empty());
}

} // namespace
} // namespace engine
