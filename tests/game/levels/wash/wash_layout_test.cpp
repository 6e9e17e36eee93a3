// What the car wash shows before the first touch.
#include <array>

#include "app/globals.h"
#include "engine/texture/texture.h"
#include "wash_fixture.h"

namespace wash_test {
namespace {

using WashLayout = WashLevel;

// Indexed in step with `spots`: entry k is the home of spot k, in the level's own coordinates.
// Reordering either list breaks the checks below even if the set of points stays the same.
const std::array<Vec2, 34> kSpotHomes{{
    {204, 243}, {195, 292}, {243, 347}, {332, 370}, {410, 402}, {472, 436}, {542, 457},
    {619, 474}, {699, 466}, {771, 447}, {840, 407}, {897, 350}, {944, 281}, {968, 252},
    {253, 307}, {301, 359}, {391, 340}, {444, 274}, {446, 249}, {745, 251}, {775, 320},
    {812, 359}, {479, 345}, {535, 400}, {603, 396}, {678, 394}, {735, 369}, {536, 278},
    {571, 332}, {646, 319}, {695, 290}, {525, 243}, {604, 242}, {688, 239},
}};

// The wide layout pushes edge items 130 outwards, so the setting button sits at x = 1084, past the
// 1024 design width. The narrow-screen test at the end expects the same places without the 130.
TEST_F(WashLayout, FrameValuesOfTheWashLevel) {
    int logged = 0;
    for (const auto& e : game.events("analytics"))
        if (e.str("event") == "CarWashLevel2") {
            ++logged;
            // The quotes are part of the searched text, so a longer id such as LId40 would not
            // match.
            EXPECT_NE(e.raw("params").find("\"LId4\""), std::string::npos);
            EXPECT_NE(e.raw("params").find("\"item_name\":\"CarWashLevel2\""), std::string::npos);
        }
    // Counting instead of stopping at the first match makes a level entry that is logged twice
    // fail as well.
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(whichLevel, 3);
    EXPECT_EQ(background->position(), (Vec2{512, 384}));
    EXPECT_EQ(background->localZOrder(), 0);
    EXPECT_EQ(setting->position(), (Vec2{1024 - 70 + 130, 768 - 60}));
    EXPECT_EQ(next->position(), (Vec2{1024 - 60 + 130, 768 - 150}));
    // The node still exists and has its position; a scale of zero is what keeps it from being
    // seen.
    EXPECT_EQ(next->scaleX(), 0) << "the next button is never shown";
    EXPECT_TRUE(game.findByPicture("BlackBg.png").empty());
}

TEST_F(WashLayout, CarDirtAndFoamInTheirDrawingOrder) {
    struct Row {
        const Node* node;
        const char* picture;
        Vec2 at;
        int opacity;
    };
    const Row rows[] = {
        {car, "CW_Car.png", {582, 358}, 255},
        {tyres.at(0), "CW_TyreWithPuncture.png", {333, 237}, 255},
        {tyres.at(1), "CW_TyreWithPuncture.png", {861, 233}, 255},
        {dirt[0], "CW_Dirt_01.png", {615, 299}, 255},
        {dirt[1], "CW_Dirt_02.png", {582, 435}, 255},
        {dirt[2], "CW_Dirt_03.png", {583, 355}, 255},
        {dirt[3], "CW_Dirt_04.png", {594, 291}, 255},
        {overlay, "CW_Dirt.png", {582, 358}, 255},
        {foam, "CW_PurpleFoam.png", {582, 358}, 0},
    };
    const auto& children = level->children();
    // Starts below the first valid index, so the car may be child 0. After that each row must sit
    // later among the children than the row before it; other nodes may lie in between.
    std::ptrdiff_t last = -1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.picture);
        ASSERT_NE(r.node, nullptr);
        EXPECT_EQ(pictureOf(r.node), r.picture);
        EXPECT_EQ(r.node->position(), r.at);
        EXPECT_EQ(r.node->localZOrder(), 0);
        EXPECT_EQ(r.node->opacity(), r.opacity);
        EXPECT_EQ(r.node->scaleX(), 1);
        // Equal z-orders draw in the order of insertion: the table's order.
        const auto index = std::find(children.begin(), children.end(), r.node) - children.begin();
        EXPECT_GT(index, last);
        last = index;
    }
}

TEST_F(WashLayout, ThirtyFourInvisibleBubblesAtTheirHomes) {
    for (std::size_t k = 0; k < spots.size(); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(spots[k]->position(), kSpotHomes[k]);
        EXPECT_EQ(pictureOf(spots[k]), "CW_Bubble.png");
        EXPECT_EQ(spots[k]->opacity(), 0);
        EXPECT_NE(spots[k]->tag(), 10);
        // Exactly two holders are expected: a higher count would point to an extra retain, a lower
        // one to a list that does not keep its spot alive.
        EXPECT_EQ(spots[k]->referenceCount(), 2) << "the scene graph and the spot list";
    }
    // Every spot lies on the car, so the tools find it there.
    for (const Node* s : spots)
        EXPECT_TRUE(car->boundingBox().contains(s->position()));
}

// Dirt spot 4 draws a dust mark under each wash spot, so the car shows where the shower's water
// has not come yet: each mark must be where its spot's drop comes up.
TEST_F(WashLayout, ADustMarkLiesUnderEveryWashSpot) {
    const auto* marks = dynamic_cast<const engine::Sprite*>(dirt[3]);
    ASSERT_NE(marks, nullptr);
    engine::Image image;
    ASSERT_TRUE(engine::loadImage(std::string(GLIMMOTO_TEST_ASSETS) + "/" + marks->pictureFile(), image));
    const engine::Size size = marks->contentSize();
    // The sprite's lower left corner in level space. Subtracting the anchor offset is enough
    // because the sprite is expected at its natural scale, as the drawing order test checks for
    // its width.
    const Vec2 corner = marks->position() - marks->anchorPointInPoints();
    for (std::size_t k = 0; k < spots.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const Vec2 local = spots[k]->position() - corner;
        // Goes through a fraction of the sprite's size, so the picture may have a different pixel
        // count than the sprite has points.
        const int x = static_cast<int>(local.x / size.width * static_cast<float>(image.width));
        // Level y grows upwards while picture rows count from the top, hence the flip: a spot a
        // quarter of the way up lands three quarters of the way down the rows.
        const int y = static_cast<int>((1 - local.y / size.height) * static_cast<float>(image.height));
        // Must stop the test here, since the pixel lookup below would otherwise index outside the
        // image.
        ASSERT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height);
        // Four bytes per pixel with alpha last: in a picture 10 wide, x = 2 and y = 1 give (10 +
        // 2) * 4 + 3 = 51. Alpha above 150 of 255 counts as a visible mark.
        EXPECT_GT(image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                              static_cast<std::size_t>(x)) *
                                 4 +
                             3],
                  150)
            << "no dust mark under the spot";
    }
}

TEST_F(WashLayout, SoapBubblesWaitStopped) {
    EXPECT_EQ(soap->plistFile(), "soapBubbles.plist");
    EXPECT_EQ(soap->localZOrder(), 10);
    // Inactive and empty are separate conditions: a stopped system could still have old particles
    // on show.
    EXPECT_FALSE(soap->isActive());
    EXPECT_EQ(soap->particleCount(), 0u);
}

TEST_F(WashLayout, PanelWithOnlyTheShowerBright) {
    EXPECT_EQ(panel->position(), (Vec2{0, 0}));
    EXPECT_EQ(panelBack->position(), (Vec2{10 - 130, 384}));
    EXPECT_EQ(panelBack->anchorPoint(), (Vec2{0, 0.5f}));
    ASSERT_EQ(slotBacks.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Slots run downwards 100 apart, from y = 635 for the shower to 135 for the dryer. In the
        // wide layout x is -57, which is why the loop also checks the icon's world box against the
        // screen edge.
        const Vec2 slot{73 - 130, 635 - 100.0f * static_cast<float>(i)};
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(slotBacks[i]->position(), slot);
        EXPECT_EQ(slotBacks[i]->localZOrder(), 0);
        EXPECT_EQ(icons[i]->position(), slot);
        EXPECT_EQ(pictureOf(icons[i]), "CW_PanelTool" + n + ".png");
        EXPECT_EQ(icons[i]->opacity(), i == 0 ? 255 : 150);
        EXPECT_EQ(pictureOf(hands[i]), "CW_UseTool" + n + ".png");
        // Unused tools are parked far outside the level, except the curtain, which waits just left
        // of the screen at the place it also returns to after its wash.
        EXPECT_EQ(hands[i]->position(), i == Curtain ? Vec2(-947, 341) : Vec2(100000, 100000));
        EXPECT_EQ(icons[i]->referenceCount(), 2);
        EXPECT_EQ(hands[i]->referenceCount(), 2);
        // Every icon can be seen and reached on screen.
        const engine::Rect onScreen = icons[i]->worldBoundingBox();
        EXPECT_GE(onScreen.minX(), 0);
        EXPECT_GE(onScreen.minY(), 0);
    }
}

TEST_F(WashLayout, CurtainAndDryerCarryTheirParts) {
    ASSERT_EQ(hands[Curtain]->children().size(), 1u);
    const Node* brushes = hands[Curtain]->children()[0];
    EXPECT_EQ(pictureOf(brushes), "CW_CurtainAnimaiton_01.png");
    EXPECT_EQ(brushes->position(), (Vec2{199, 251}));
    EXPECT_EQ(brushes->localZOrder(), 0);
    EXPECT_LT(hands[Curtain]->worldBoundingBox().maxX(), 0) << "the curtain waits off screen";

    ASSERT_EQ(hands[Dryer]->children().size(), 2u);
    const Node* upper = nullptr;
    const Node* light = nullptr;
    for (const Node* c : hands[Dryer]->children())
        (pictureOf(c) == "CW_DryerUpper.png" ? upper : light) = c;
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(upper->position(), (Vec2{153, 100}));
    EXPECT_EQ(upper->localZOrder(), 0);
    EXPECT_EQ(light->position(), (Vec2{-30, 176}));
    EXPECT_EQ(light->localZOrder(), -1) << "behind the dryer";
    // The light blinks: two pictures at 0.2 s each, for ever.
    std::vector<std::string> seen;
    // Sampling once per 0.2 s picture gives a 0.4 s cycle, so samples an even number apart must
    // match: 0 with 2, and 1 with 5.
    for (int i = 0; i < 6; ++i) {
        seen.push_back(pictureOf(light));
        game.advance(0.2);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[5]);
    EXPECT_GT(light->numberOfRunningActions(), 0u);
}

TEST_F(WashLayout, NarrowScreenKeepsThePanelInPlace) {
    // The flag is global and has to be set before the scene is built. It goes back to true before
    // any check runs, so a failing assertion cannot leave later tests in the narrow layout.
    isIphone5 = false;
    engine::Director::instance().replaceScene(CarWashLevel2::createScene());
    game.frames(1);
    isIphone5 = true;
    // `level` must point to the new scene before collectNodes() runs, which reads the face from
    // it. The pointers gathered in SetUp belong to the replaced scene and must not be used again.
    level = game.findByClass("CarWashLevel2").at(0);
    panel = nullptr;
    tyres.clear(), dirt.clear(), spots.clear(), hands.clear(), icons.clear(), slotBacks.clear();
    collectNodes();
    EXPECT_EQ(level->scaleX(), 1);
    EXPECT_EQ(panelBack->position(), (Vec2{10, 384}));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(icons[i]->position(), (Vec2{73, 635 - 100.0f * static_cast<float>(i)}));
    // Only the items at the edges depend on the screen's width; the car and its spots keep the
    // same coordinates in both layouts.
    EXPECT_EQ(car->position(), (Vec2{582, 358}));
    EXPECT_EQ(spots[0]->position(), kSpotHomes[0]);
    EXPECT_EQ(setting->position(), (Vec2{1024 - 70, 768 - 60}));
}

} // namespace
} // namespace wash_test
