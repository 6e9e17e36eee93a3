#include <gtest/gtest.h>

#include "hosts/desktop/game_area.h"

namespace desktop {
namespace {

TEST(GameArea, TheLargestCentredLandscapeAreaThatFits) {
    struct Case {
        engine::Size drawable;
        engine::Rect area;
    };
    const Case cases[] = {
        {{1024, 768}, {0, 0, 1024, 768}},     // the game's own shape
        {{2048, 1536}, {0, 0, 2048, 1536}},   // dense screen
        {{600, 900}, {0, 225, 600, 450}},     // portrait: bars top and bottom
        {{1920, 1080}, {240, 0, 1440, 1080}}, // wide: bars left and right
        {{1366, 1024}, {0, 0, 1366, 1024}},   // within a pixel of 4:3 is filled
        {{801, 600}, {0, 0, 801, 600}},
        {{1, 1}, {0, 0, 1, 1}}, // squeezed: never an empty area
        {{0, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const engine::Rect a = gameArea(c.drawable);
        EXPECT_EQ(a.origin.x, c.area.origin.x) << c.drawable.width << "x" << c.drawable.height;
        EXPECT_EQ(a.origin.y, c.area.origin.y) << c.drawable.width << "x" << c.drawable.height;
        EXPECT_EQ(a.size.width, c.area.size.width) << c.drawable.width << "x" << c.drawable.height;
        EXPECT_EQ(a.size.height, c.area.size.height) << c.drawable.width << "x" << c.drawable.height;
    }
}

} // namespace
} // namespace desktop
