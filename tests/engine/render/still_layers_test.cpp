// Which first pieces of each frame come from the kept picture, from how many the frames share.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/render/sdl/still_layers.h"

namespace engine {
namespace {

// The same value for a number of frames in a row.
struct Run {
    std::size_t value;
    int frames;
};

// Writes runs out as one value a frame: {{0, 5}, {5, 5}} becomes five zeros followed by five
// fives.
std::vector<std::size_t> expand(const std::vector<Run>& runs) {
    std::vector<std::size_t> out;
    for (const Run& r : runs) {
        out.insert(out.end(), std::size_t(r.frames), r.value);
    }
    return out;
}

struct Case {
    const char* name;
    std::vector<Run> steady; // first pieces each frame shares with the last
    std::vector<Run> count;  // first pieces drawn from the kept picture
};

// Pieces still from frame 1 are first taken from the kept picture in frame 6. In the third row
// seven pieces keep still from frame 7 and join in frame 12, the same wait again. In the row with
// the doubled wait, five pieces are still again from frame 13 but return in frame 24.
const Case kCases[] = {
    {"pieces go in once they have kept still for the wait", {{5, 10}}, {{0, 5}, {5, 5}}},
    {"an opaque background alone stays out", {{1, 10}}, {{0, 10}}},
    {"more pieces keeping still join", {{3, 6}, {7, 6}}, {{0, 5}, {3, 6}, {7, 1}}},
    {"a piece changing once is mended in the picture", {{5, 8}, {2, 1}, {5, 3}}, {{0, 5}, {5, 7}}},
    {"changing in most frames of the wait, only the pieces below it stay",
     {{5, 8}, {2, 4}},
     {{0, 5}, {5, 6}, {2, 1}}},
    {"out again soon, the next pieces wait twice as long",
     {{5, 8}, {2, 4}, {5, 12}},
     {{0, 5}, {5, 6}, {2, 12}, {5, 1}}},
    {"nothing shared, nothing kept", {{0, 10}}, {{0, 10}}},
};

class StillLayersChoice : public ::testing::TestWithParam<Case> {};

TEST_P(StillLayersChoice, FollowsWhatTheFramesShare) {
    const Case& c = GetParam();
    const std::vector<std::size_t> steady = expand(c.steady), want = expand(c.count);
    ASSERT_EQ(steady.size(), want.size());
    // One object sees all frames in order, since its answer depends on the frames before.
    StillLayers still;
    for (std::size_t f = 0; f < steady.size(); ++f) {
        EXPECT_EQ(still.choose(steady[f]), want[f]) << "frame " << f + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, StillLayersChoice, ::testing::ValuesIn(kCases), [](const auto& c) {
    std::string name = c.param.name;
    // Test names may hold letters, digits and underscores, so spaces and commas are replaced. The
    // cast matters because isalnum is undefined for negative char values.
    for (char& ch : name) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
});

TEST(StillLayers, AfterAResetWaitsAgain) {
    StillLayers still;
    // Eight frames outlast the wait of five, so the kept picture is in use before the reset.
    for (int f = 0; f < 8; ++f) {
        still.choose(5);
    }
    ASSERT_EQ(still.choose(5), 5u);
    still.reset();
    EXPECT_EQ(still.choose(5), 0u);
}

} // namespace
} // namespace engine
