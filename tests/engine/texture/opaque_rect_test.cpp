// The opaque rectangles found in a picture hold only fully opaque pixels and are good ones; the
// shown ones hold all it shows.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/texture/opaque_rect.h"
#include "engine/texture/texture.h"

namespace engine {
namespace {

// A picture drawn as text, a row a line: '#' opaque, '+' nearly opaque (254), '.' clear.
Image picture(const std::vector<std::string>& rows) {
    // The width comes from the first row alone, so all rows must be equally long: a longer one
    // would write its alpha into the next row or past the end of the buffer.
    Image img;
    img.height = int(rows.size());
    img.width = rows.empty() ? 0 : int(rows[0].size());
    // Every byte starts at 200, and the loop then replaces each fourth one, the alpha. Clear
    // pixels therefore keep a non-zero colour, so only their alpha tells them apart from opaque
    // ones.
    img.rgba.assign(std::size_t(img.width) * std::size_t(img.height) * 4, 200);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            img.rgba[(y * std::size_t(img.width) + x) * 4 + 3] = c == '#' ? 255 : c == '+' ? 254 : 0;
        }
    }
    return img;
}

// A case's name as a test name: spaces become underscores.
template <class Param> std::string caseName(const ::testing::TestParamInfo<Param>& c) {
    // GoogleTest takes only letters, digits and underscores in a parameter name, and no duplicates
    // within a suite. Only spaces are converted here, so a case name must hold no other
    // punctuation.
    std::string name = c.param.name;
    for (char& ch : name) {
        ch = ch == ' ' ? '_' : ch;
    }
    return name;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    long long area; // of the largest opaque rectangle
};

// The areas can be counted from the rows. The clear pixel at column 4, row 4 of a 9 × 9 picture
// leaves four whole rows on either side, 4 × 9 = 36. The soft-edged shape gives 6 × 4 = 24 across
// its rows 1 to 4, more than the 8 × 2 = 16 of its two widest rows. The disc has two answers of
// equal size, 8 × 6 and 6 × 8, and either passes because only the area is compared.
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
    // x1 and y1 are exclusive, so an empty rectangle runs no iterations and the clear pictures
    // pass on their area of 0 alone.
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            EXPECT_EQ(c.rows[std::size_t(y)][std::size_t(x)], '#') << x << "," << y;
        }
    }
    // A picture is opaque as a whole exactly when its largest opaque rectangle covers it: 15 of 5
    // × 3 is, 36 of 9 × 9 is not.
    EXPECT_EQ(texture.isOpaque(), c.area == (long long)img.width * img.height);
}

INSTANTIATE_TEST_SUITE_P(Pictures, OpaqueRect, ::testing::ValuesIn(kCases), caseName<Case>);

// Several opaque rectangles: none overlapping, each all opaque, and together most of it.
struct CoverCase {
    const char* name;
    std::vector<std::string> rows;
    long long opaque; // pixels the rectangles hold together
};

// In each case the sum is the full count of '#' pixels, so none may be left uncovered. The ring
// has 100 - 16 = 84, for instance two bands of 30 and two sides of 12. The frame has 16 × 5 - 8 ×
// 3 = 56.
const CoverCase kCovers[] = {
    {"a ring with a hole",
     {"##########", "##########", "##########", "###....###", "###....###", "###....###", "###....###",
      "##########", "##########", "##########"},
     84},
    {"a frame with its window off to one side",
     {"################", "##........######", "##........######", "##........######", "################"},
     56},
    {"a bar with soft ends", {".++########++.", ".++########++."}, 16},
    {"two blobs apart", {"###......###", "###......###", "###......###"}, 18},
    {"fully clear", {"....", "...."}, 0},
};

// The comparisons are strict because the far edges are exclusive: rectangles that merely touch,
// such as columns 0 to 3 and 3 to 6, do not overlap.
bool overlap(const TexelRect& a, const TexelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

class OpaqueRects : public ::testing::TestWithParam<CoverCase> {};

TEST_P(OpaqueRects, HoldOnlyOpaquePixelsAndDoNotOverlap) {
    const CoverCase& c = GetParam();
    const Texture texture("picture", picture(c.rows));
    const std::vector<TexelRect>& rects = texture.opaqueRects();
    long long sum = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const TexelRect& r = rects[i];
        sum += r.area();
        // Comparing with earlier rectangles only visits each pair once. With no overlaps, the sum
        // of areas counts no pixel twice and can be held against the number of opaque pixels.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(overlap(r, rects[j])) << "rectangles " << j << " and " << i;
        }
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                EXPECT_EQ(c.rows[std::size_t(y)][std::size_t(x)], '#') << x << "," << y;
            }
        }
    }
    EXPECT_EQ(sum, c.opaque);
    // A clear picture may give an empty list, on which front() would be undefined.
    if (!rects.empty()) {
        EXPECT_EQ(rects.front().area(), texture.opaqueRect().area()) << "the largest first";
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, OpaqueRects, ::testing::ValuesIn(kCovers), caseName<CoverCase>);

// What a picture shows lies inside its shown rectangles, with the texel around each pixel that
// is not clear (linear filtering reaches it), and a sparse picture leaves most of itself out.
struct ShownCase {
    const char* name;
    int w, h;
    std::vector<TexelRect> spots; // pixels at alpha 90; the rest clear
    // Passed to findShownRects as its limit, then checked against the number of rectangles
    // returned.
    std::size_t most;
    long long atMost; // texels the rectangles may hold together
};

// Spots are n × n squares of the given size, step apart, starting at (3, 5). With grid(8, 64, 6)
// the last one spans x 451 to 457 and y 453 to 459, inside the 512 × 512 picture.
std::vector<TexelRect> grid(int n, int step, int size) {
    std::vector<TexelRect> spots;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            spots.push_back({x * step + 3, y * step + 5, x * step + 3 + size, y * step + 5 + size});
        }
    }
    return spots;
}

// A spot grows by one texel on each side before it is measured. {10, 10, 20, 20} becomes 9 to 21
// both ways, exactly the 12 × 12 allowed. {98, 34, 110, 46} needs 14 × 14 and may take 16 × 16.
// {100, 40, 112, 48} reaches x 113 and y 49, just past multiples of 16, and may take 32 × 32. The
// 64 spots of the grid must share 8 rectangles, so there the area limit is the whole picture.
const ShownCase kShown[] = {
    {"one spot across four tiles", 256, 128, {{10, 10, 20, 20}}, 24, 12 * 12},
    {"a spot inside one tile", 256, 128, {{98, 34, 110, 46}}, 24, 16 * 16},
    {"a spot its filtering carries into the next tiles", 256, 128, {{100, 40, 112, 48}}, 24, 32 * 32},
    {"spots scattered", 512, 256, {{5, 5, 30, 20}, {200, 100, 260, 140}, {480, 230, 512, 256}}, 24, 14000},
    {"more spots than rectangles allowed", 512, 512, grid(8, 64, 6), 8, 512 * 512},
    {"showing throughout", 64, 32, {{0, 0, 64, 32}}, 24, 64 * 32},
    {"nothing shown", 64, 32, {}, 24, 0},
};

class ShownRects : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownRects, HoldAllThePictureShowsAndLittleElse) {
    const ShownCase& c = GetParam();
    Image img{c.w, c.h, PixelBuffer(std::size_t(c.w) * std::size_t(c.h) * 4, 0)};
    for (const TexelRect& s : c.spots) {
        for (int y = s.y0; y < s.y1; ++y) {
            for (int x = s.x0; x < s.x1; ++x) {
                img.rgba[(std::size_t(y) * std::size_t(c.w) + std::size_t(x)) * 4 + 3] = 90;
            }
        }
    }
    const std::vector<TexelRect> rects = findShownRects(img, findVisibleRect(img), c.most);
    EXPECT_LE(rects.size(), c.most);
    long long sum = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        sum += rects[i].area();
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(overlap(rects[i], rects[j])) << "rectangles " << j << " and " << i;
        }
    }
    // This limit and the coverage count below work against each other: one rectangle over the
    // whole picture would cover everything but fail here for a sparse one, while rectangles cut
    // too small would pass here and miss texels.
    EXPECT_LE(sum, c.atMost);
    auto inside = [&](int x, int y) {
        return std::any_of(rects.begin(), rects.end(), [&](const TexelRect& r) {
            return r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
        });
    };
    int missed = 0;
    for (const TexelRect& s : c.spots) {
        // The one-texel border is clamped to the picture, since a spot may touch its edge: the one
        // ending at (512, 256) has no neighbours to the right or below.
        for (int y = std::max(s.y0 - 1, 0); y < std::min(s.y1 + 1, c.h); ++y) {
            for (int x = std::max(s.x0 - 1, 0); x < std::min(s.x1 + 1, c.w); ++x) {
                // Misses are added up so that a failure reports one number instead of a line per
                // texel. A texel bordering two spots may count twice, which is harmless when the
                // total must be 0.
                missed += !inside(x, y);
            }
        }
    }
    EXPECT_EQ(missed, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ShownRects, ::testing::ValuesIn(kShown), caseName<ShownCase>);

TEST(OpaqueRectOf, APictureShorterThanItsSizeHasNone) {
    Image img = picture({"####", "####"});
    // A 4 × 2 picture needs 32 bytes; 12 leave only three pixels while width and height still
    // claim eight. The searches must notice this from the buffer's size and return nothing rather
    // than read past its end.
    img.rgba.resize(12);
    EXPECT_TRUE(findOpaqueRect(img).empty());
    EXPECT_TRUE(findOpaqueRect(Image{}).empty());
    EXPECT_TRUE(findOpaqueRects(img, 4).empty());
    EXPECT_TRUE(findShownRects(img, {0, 0, 4, 2}, 4).empty());
}

} // namespace
} // namespace engine
