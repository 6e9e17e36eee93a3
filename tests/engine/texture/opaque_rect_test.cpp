// The opaque rectangles found in a picture hold only fully opaque pixels and are good ones; the
// clear ones only clear pixels.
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
    img.rgba.assign(std::size_t(img.width) * std::size_t(img.height) * 4, 200);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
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
    EXPECT_EQ(r.area(), c.area) << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            EXPECT_EQ(c.rows[std::size_t(y)][std::size_t(x)], '#') << x << "," << y;
        }
    }
    EXPECT_EQ(texture.isOpaque(), c.area == (long long)img.width * img.height);
}

INSTANTIATE_TEST_SUITE_P(Pictures, OpaqueRect, ::testing::ValuesIn(kCases), [](const auto& c) {
    std::string name = c.param.name;
    for (char& ch : name) {
        ch = ch == ' ' ? '_' : ch;
    }
    return name;
});

// Several rectangles: none overlapping, each all opaque (or all clear), and together most of it.
struct CoverCase {
    const char* name;
    std::vector<std::string> rows;
    long long opaque; // pixels the opaque rectangles hold together
    long long clear;  // and the clear ones
};

const CoverCase kCovers[] = {
    {"a ring with a hole",
     {"##########", "##########", "##########", "###....###", "###....###", "###....###", "###....###",
      "##########", "##########", "##########"},
     84,
     16},
    {"a frame with its window off to one side",
     {"################", "##........######", "##........######", "##........######", "################"},
     56,
     24},
    {"a bar with soft ends", {".++########++.", ".++########++."}, 16, 0},
    {"two blobs apart", {"###......###", "###......###", "###......###"}, 18, 18},
    {"fully clear", {"....", "...."}, 0, 0},
};

bool overlap(const TexelRect& a, const TexelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

class PictureCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(PictureCover, RectanglesHoldOnlyTheirKindAndDoNotOverlap) {
    const CoverCase& c = GetParam();
    const Image img = picture(c.rows);
    const Texture texture("picture", img);
    auto check = [&](const std::vector<TexelRect>& rects, char kind, long long area) {
        long long sum = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const TexelRect& r = rects[i];
            sum += r.area();
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(overlap(r, rects[j])) << kind << " rectangles " << j << " and " << i;
            }
            for (int y = r.y0; y < r.y1; ++y) {
                for (int x = r.x0; x < r.x1; ++x) {
                    EXPECT_EQ(c.rows[std::size_t(y)][std::size_t(x)], kind) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(sum, area) << kind;
    };
    check(texture.opaqueRects(), '#', c.opaque);
    check(texture.clearRects(), '.', c.clear);
    if (!texture.opaqueRects().empty()) {
        EXPECT_EQ(texture.opaqueRects().front().area(), texture.opaqueRect().area()) << "the largest first";
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureCover, ::testing::ValuesIn(kCovers), [](const auto& c) {
    std::string name = c.param.name;
    for (char& ch : name) {
        ch = ch == ' ' ? '_' : ch;
    }
    return name;
});

TEST(OpaqueRectOf, APictureShorterThanItsSizeHasNone) {
    Image img = picture({"####", "####"});
    img.rgba.resize(12);
    EXPECT_TRUE(findOpaqueRect(img).empty());
    EXPECT_TRUE(findOpaqueRect(Image{}).empty());
    EXPECT_TRUE(findOpaqueRects(img, 4).empty());
    EXPECT_TRUE(findClearRects(img, {0, 0, 4, 2}, 4).empty());
}

} // namespace
} // namespace engine
