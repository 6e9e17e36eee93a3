// What the makeover level shows before the first touch.
#include "app/globals.h"
#include "makeover_fixture.h"

namespace makeover_test {
namespace {

using MakeoverLayout = MakeoverLevel;

// carItems holds one node per category at indexes 0 to 7, and index 8 is a second wheel that
// shares the picture of category 4. The two decals at 5 and 6 already carry a picture but sit at
// opacity 0, so opacity, not the picture, tells whether the car wears them.
TEST_F(MakeoverLayout, CarWearsItemOneOfEveryCategoryButTheTwoDecals) {
    struct Expect {
        Vec2 at;
        int z;
        std::uint8_t opacity;
        const char* picture;
    };
    const std::array<Expect, 9> expected{{
        {{568.34f, 311.06f}, 2, 255, "CV_UseItem_1_1.png"},
        {{568.34f, 312.39f}, 2, 255, "CV_UseItem_2_1.png"},
        {{566.08f, 311.39f}, 1, 255, "CV_UseItem_3_1.png"}, // the body, under the rest
        {{424.11f, 348.3f}, 2, 255, "CV_UseItem_4_1.png"},
        {{320.45f, 186.05f}, 2, 255, "CV_UseItem_5_1.png"},
        {{575.1f, 253.88f}, 2, 0, "CV_UseItem_6_1.png"},
        {{567.21f, 257.86f}, 2, 0, "CV_UseItem_7_1.png"},
        {{968.34f, 202.01f}, 2, 255, "CV_UseItem_8_1.png"},
        {{845.52f, 184.72f}, 2, 255, "CV_UseItem_5_1.png"}, // the second wheel
    }};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Node* item = carItems[i];
        EXPECT_NEAR(item->position().x, expected[i].at.x, 1e-3);
        EXPECT_NEAR(item->position().y, expected[i].at.y, 1e-3);
        EXPECT_EQ(item->localZOrder(), expected[i].z);
        EXPECT_EQ(item->opacity(), expected[i].opacity);
        EXPECT_EQ(pictureOf(item), expected[i].picture);
        EXPECT_EQ(item->scaleX(), 1);
        EXPECT_EQ(item->scaleY(), 1);
        EXPECT_GT(item->contentSize().width, 0) << "its picture is in the pack";
    }
}

TEST_F(MakeoverLayout, CategoryBarLiesAcrossTheTopWithEightUprightButtons) {
    EXPECT_EQ(bar->localZOrder(), 5);
    // Works out to about 511.94, and the y below to 698. The sums run in double, so the cast
    // brings them to the float that the comparison takes.
    EXPECT_FLOAT_EQ(bar->position().x, static_cast<float>(512 + 75 - 130 / 1.732));
    EXPECT_FLOAT_EQ(bar->position().y, static_cast<float>(768 - 170 + 130 / 1.3));
    EXPECT_EQ(bar->scaleX(), 1);
    EXPECT_FLOAT_EQ(bar->scaleY(), 1.3f);
    // The quarter turn lays the bar's own y axis along the screen's width, which is why the
    // buttons step in y yet run left to right. Their rotation of -90 cancels it.
    EXPECT_EQ(bar->rotation(), 90);

    const float middle = bar->contentSize().width / 2;
    float lastX = -1e9f;
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        const Node* b = buttons[c];
        EXPECT_EQ(pictureOf(b), "Panel_Button.png");
        EXPECT_EQ(b->position(), (Vec2{middle, 62.0f + 77.0f * static_cast<float>(c)}));
        EXPECT_EQ(b->localZOrder(), 1);
        // Turned back by 90 degrees, the button's x axis lies along the bar's stretched y axis:
        // 0.77 * 1.3 is about 1, so the button is not drawn distorted.
        EXPECT_FLOAT_EQ(b->scaleX(), 0.77f);
        EXPECT_EQ(b->scaleY(), 1);
        EXPECT_EQ(b->rotation(), -90);
        // The fixture's choose() relies on this colour: it taps a category button only while that
        // is white.
        EXPECT_EQ(b->color(), c == 0 ? kGrey : kWhite) << "the shown category is greyed";
        // Left to right across the screen, all on it.
        const engine::Rect box = b->worldBoundingBox();
        EXPECT_GT(box.midX(), lastX);
        lastX = box.midX();
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxY(), 768);

        ASSERT_EQ(b->children().size(), 1u);
        const Node* picture = b->children()[0];
        EXPECT_EQ(pictureOf(picture), "CV_Thumb_" + std::to_string(c + 1) + "_1.png");
        EXPECT_EQ(picture->position(), (Vec2{b->contentSize().width / 2, b->contentSize().height / 2}));
        EXPECT_EQ(picture->localZOrder(), 0);
        // The scale depends on the picture's width: one 150 wide would get 0.5. Using the same
        // scale for y keeps its proportions.
        EXPECT_FLOAT_EQ(picture->scaleX() * picture->contentSize().width, 75);
        EXPECT_EQ(picture->scaleY(), picture->scaleX());
    }
}

TEST_F(MakeoverLayout, ItemPanelShowsTheFirstPageOfCategoryZero) {
    // x is -40, left of the level's own origin. The level is drawn at 0.8, so only the world box
    // below can tell whether the panel is visible.
    EXPECT_EQ(panel->position(), (Vec2{90 - 130, 384}));
    EXPECT_EQ(panel->localZOrder(), 5);
    const engine::Size size = panel->contentSize();
    EXPECT_EQ(arrowDown->position(), (Vec2{size.width / 2, 0}));
    EXPECT_EQ(arrowUp->position(), (Vec2{size.width / 2, size.height}));
    EXPECT_FALSE(dynamic_cast<const engine::Sprite*>(arrowDown)->isFlippedY());
    EXPECT_TRUE(dynamic_cast<const engine::Sprite*>(arrowUp)->isFlippedY());
    EXPECT_GE(panel->worldBoundingBox().minX(), 0) << "on screen";

    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        // Stops the test on a wrong count, so the loop below cannot index past the list.
        ASSERT_EQ(static_cast<int>(thumbs[c].size()), kItemCounts[c]);
        for (int j = 0; j < kItemCounts[c]; ++j) {
            SCOPED_TRACE(j);
            const Node* t = thumbs[c][j];
            EXPECT_EQ(pictureOf(t),
                      "CV_Thumb_" + std::to_string(c + 1) + "_" + std::to_string(j + 1) + ".png");
            // Items 5 and up reuse the rows of the first page: j = 7 gives row 2, at height - 304,
            // just like j = 2. The fixture's rowOf() aims with the same formula.
            EXPECT_EQ(t->position(),
                      (Vec2{size.width / 2, size.height - 80 - 112.0f * static_cast<float>(j % 5)}));
            // Page and category hide a thumbnail independently: scale 0 for the other page,
            // opacity 0 for another category. Item 6 of category 0 has scale 0 but opacity 255,
            // and item 0 of category 3 the reverse.
            EXPECT_EQ(t->scaleX(), j < 5 ? 1 : 0);
            EXPECT_EQ(t->opacity(), c == 0 ? 255 : 0);
            // Grey marks the item the car wears, so the decal categories start with none grey.
            const bool startsOnCar = j == 0 && c != 5 && c != 6;
            EXPECT_EQ(t->color(), startsOnCar ? kGrey : kWhite);
        }
    }
}

TEST_F(MakeoverLayout, FrameValuesOfTheLastLevel) {
    // The fixture opens the level directly, without level select, and sets no level number itself.
    EXPECT_EQ(whichLevel, 4);
    EXPECT_FLOAT_EQ(level->scaleX(), 0.8f);
    ASSERT_EQ(levelChildren("CM_BG.png").size(), 1u);
    EXPECT_EQ(levelChildren("CM_BG.png")[0]->position(), (Vec2{512, 384}));
    EXPECT_EQ(setting->position(), (Vec2{1024 - 70 + 130, 768 - 60}));
    EXPECT_EQ(setting->localZOrder(), 100);
    // Out of reach as well as shrunk, so a test that taps it must first move it and restore its
    // scale.
    EXPECT_EQ(next->position(), (Vec2{100000, 100000}));
    EXPECT_EQ(next->scaleX(), 0) << "this level never shows its next button";
    int logged = 0;
    for (const auto& e : game->events("analytics"))
        if (e.str("event") == "Car_Makeover") {
            ++logged;
            // The quotes belong to the search, so a longer id that merely starts the same way
            // would not match.
            EXPECT_NE(e.raw("params").find("\"LId5\""), std::string::npos);
            EXPECT_NE(e.raw("params").find("\"Car_Makeover\""), std::string::npos);
        }
    EXPECT_EQ(logged, 1);
}

} // namespace
} // namespace makeover_test
