// Every tool works where it is drawn: held at its offset from the finger, the point its hit test
// uses lies on the tool's drawn working end (tip, nozzle, head, cloth...), as the asset manifest
// records it. A child aims what the picture shows, not a box the code keeps.
//
// The hit probe of a row is the centre of the area its level's hit test uses while the tool is
// held: the probe sprite a level moves beside the tool, or the tool's own box.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "game/levels/common/level_test.h"
#include "levels/body/car_repair_level3.h"
#include "levels/car_engine/engine_view.h"
#include "levels/tyre/tyre_repair.h"
#include "levels/wash/car_wash_level2.h"

namespace {

using engine::Node;
using engine::Vec2;
using leveltest::pictureOf;

// A working end as the pack lists it: pixels of the untrimmed picture, from its top-left corner.
struct WorkingEnd {
    float width = 0, height = 0, x = 0, y = 0;
};

std::map<std::string, WorkingEnd> readWorkingEnds() {
    std::map<std::string, WorkingEnd> ends;
    std::ifstream in(std::string(GLIMMOTO_TEST_ASSETS) + "/working-points.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::string name;
        std::size_t rest = 0;
        if (line[0] == '"') {
            rest = line.find('"', 1);
            name = line.substr(1, rest - 1);
            ++rest;
        } else {
            rest = line.find(' ');
            name = line.substr(0, rest);
        }
        WorkingEnd e;
        std::istringstream fields(line.substr(rest));
        if (fields >> e.width >> e.height >> e.x >> e.y)
            ends[name] = e;
    }
    return ends;
}

struct Row {
    const char* level;
    int tool;
    const char* picture; // the picture that draws the working end: the hand or one of its parts
    const char* notYet;  // set while the tool's picture has no working end placed yet
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << r.level << " tool " << r.tool << " " << r.picture;
}

const Row kRows[] = {
    {"tyre", 0, "TR_UseTool1.png", nullptr},         // screw puller: the jaws
    {"tyre", 1, "TR_UseTool2_1.png", nullptr},       // water bottle: the nozzle
    {"tyre", 2, "TR_UseTool3.png", nullptr},         // towel
    {"tyre", 3, "TR_UseTool4.png", nullptr},         // cream tube: the nozzle
    {"tyre", 4, "TR_PanelTool5.png", nullptr},       // plug
    {"tyre", 7, "TR_PanelTool5.png", nullptr},       // a plug of the rosette
    {"tyre", 10, "TR_UseTool6.png", nullptr},        // finishing tool: the pad
    {"body", 0, "Level3_UseTool1Pipe.png", nullptr}, // pump: the hose's chuck
    {"body", 1, "Level3_UseTool2.png", nullptr},     // hammer: the face
    {"body", 2, "Level3_UseTool3.png", nullptr},     // oil can: the spout
    {"body", 3, "Level3_UseTool4.png", nullptr},     // paint gun: the nozzle
    {"body", 4, "Level3_UseTool5.png", nullptr},     // torch: the nozzle
    {"body", 5, "Level3_UseTool6.png", nullptr},     // towel
    {"engine", 0, "EV_UseTool_1.png", nullptr},      // screwdriver: the tip
    {"engine", 1, "EV_UseTool_2.png", nullptr},      // hammer: the face
    {"engine", 2, "EV_UseTool_3_Fire.png", nullptr}, // welding torch: its flame
    {"engine", 3, "EV_UseTool_4.png", nullptr},      // brush: the bristles
    {"engine", 4, "EV_UseTool_5.png", nullptr},      // water can: the spout's rose
    // The wash curtain (tool 3) is tapped, not held: it runs over the car by itself.
    {"wash", 0, "CW_UseTool1.png", nullptr}, // shower: the rose and the water under it
    {"wash", 1, "CW_UseTool2.png", nullptr}, // soap brush: the soapy head
    {"wash", 2, "CW_UseTool3.png", nullptr}, // towel: the cloth
    {"wash", 4, "CW_UseTool5.png", nullptr}, // second towel
    {"wash", 5, "CW_UseTool6.png", nullptr}, // dryer: its whole box
};

// What holding a tool shows: its hand picture, where the finger is, and the hit test's centre.
struct Held {
    const Node* hand = nullptr;
    Vec2 finger;
    Vec2 expectedHand; // where the level puts the hand for that finger
    Vec2 probe;
};

class ToolWorkingPoint : public leveltest::LevelTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        if (GetParam().notYet)
            GTEST_SKIP() << GetParam().notYet;
        ASSERT_NO_FATAL_FAILURE(launch());
    }

    // Finds the picture among the hand and its parts.
    static const Node* partNamed(const Node* n, const std::string& picture) {
        if (pictureOf(n) == picture)
            return n;
        for (const Node* c : n->children())
            if (const Node* found = partNamed(c, picture))
                return found;
        return nullptr;
    }

    // The level's faces are read-only; the test stages the panel (which icons are lit, where they
    // rest) as the level's steps would, so it takes the part back from the level's own tree.
    Node* staged(const Node* part) const { return inTree(level, part); }
    // The panel as a step lights it: the tool's icon bright, the others dimmed.
    template <class Icons> Node* lightIcon(const Icons& icons, int tool) const {
        for (const Node* other : icons)
            staged(other)->setOpacity(150);
        Node* icon = staged(icons.at(static_cast<std::size_t>(tool)));
        icon->setOpacity(255);
        return icon;
    }
    static Node* inTree(Node* n, const Node* part) {
        if (n == part)
            return n;
        for (Node* c : n->children())
            if (Node* found = inTree(c, part))
                return found;
        return nullptr;
    }

    // Moves the finger from where it went down to `to` in small steps, as a finger would.
    void slide(Vec2 from, Vec2 to) {
        for (int i = 1; i <= 8; ++i)
            move(from + (to - from) * (static_cast<float>(i) / 8));
    }

    // --- the tyre: the close-up of the front wheel open, the tool's icon slid in ---------------
    Held holdTyreTool(int tool) {
        enter<TyreRepair>("TyreRepair");
        game.advance(2.1);
        const TyreRepair::Face face = dynamic_cast<const TyreRepair&>(*level).face();
        tap(centreInLevel(face.wheels[0]));
        game.advance(1.8);
        // The tool's step has come: its icon has slid in from 1000 to the left, and the icons
        // of the other steps (which share its place) are not usable.
        Node* icon = lightIcon(face.icons, tool);
        if (icon->position().x < 0)
            icon->setPosition(icon->position() + Vec2{1000, 0});
        const Vec2 from = centreInLevel(icon);
        down(from);
        // Over the car beside the close-up's window, where no hole is.
        const Vec2 finger{330, 520};
        slide(from, finger);
        const Node* hand = face.hands.at(static_cast<std::size_t>(tool));
        return {hand, finger, finger + Vec2{0, 100}, centreInLevel(hand)};
    }

    // --- the body: the tool's icon lit as its step would light it ------------------------------
    Held holdBodyTool(int tool) {
        enter<CarRepairLevel3>("CarRepairLevel3");
        game.advance(2.1);
        const CarRepairLevel3::Face face = dynamic_cast<const CarRepairLevel3&>(*level).face();
        Node* icon = lightIcon(face.icons, tool);
        const Vec2 from = centreInLevel(icon);
        down(from);
        // Above the car's roof, where no damage is.
        const Vec2 finger{700, 640};
        slide(from, finger);
        const Node* hand = face.hands.at(static_cast<std::size_t>(tool));
        // The hammer, the paint gun and the torch hang from the finger, the others 100 above it;
        // the pump and the torch test a probe beside them.
        const bool hangs = tool == 1 || tool == 3 || tool == 4;
        const bool probed = tool == 0 || tool == 4;
        return {hand, finger, finger + Vec2{0, hangs ? 0.0f : 100.0f},
                centreInLevel(probed ? face.probe : hand)};
    }

    // --- the engine: the tool's step made current, the finger over the bay where no target is ----
    Held holdEngineTool(int tool) {
        enter<EngineView>("EngineView");
        game.advance(2.2);
        static_cast<EngineView*>(level)->setPanel(tool + 1);
        const EngineView::Face face = dynamic_cast<const EngineView&>(*level).face();
        const Node* hand = face.hands.at(static_cast<std::size_t>(tool));
        down(centreInLevel(face.icons.at(static_cast<std::size_t>(tool))));
        // One jump there: on the way a tool could meet one of its targets and leave the finger.
        const Vec2 finger{600, 250};
        move(finger);
        // The screwdriver and the water can are held further from the finger; the hammer, the
        // torch and the brush test a point beside them.
        const Vec2 offsets[] = {{0, 200}, {0, 50}, {0, 50}, {0, 50}, {-100, 130}};
        const Vec2 probes[] = {{0, 0}, {-65, 0}, {-90, 46}, {-60, 80}, {0, 0}};
        const Vec2 at = finger + offsets[tool];
        return {hand, finger, at, at + probes[tool]};
    }

    // --- the car wash: the tool's icon the bright one, the finger above the car ---------------
    Held holdWashTool(int tool) {
        enter<CarWashLevel2>("CarWashLevel2");
        game.advance(2.1);
        const CarWashLevel2::Face face = dynamic_cast<const CarWashLevel2&>(*level).face();
        const Node* hand = face.hands.at(static_cast<std::size_t>(tool));
        const std::string n = std::to_string(tool + 1);
        Node* icon = lightIcon(face.icons, tool);
        const Vec2 from = centreInLevel(icon);
        down(from);
        const Vec2 finger{600, 640};
        slide(from, finger);
        // The running shower flips between its two pictures; both draw the rose in one place.
        for (int i = 0; i < 4 && pictureOf(hand) != "CW_UseTool" + n + ".png"; ++i)
            game.advance(0.1);
        // The shower is held 200 above the finger and waters 150 x 50 from 400 below it; the soap
        // brush lathers 50 x 50 and a towel wipes 100 x 100 up and right of its centre; the
        // dryer's own box must meet the car's.
        const Vec2 at = finger + Vec2{0, tool == 0 ? 200.0f : 100.0f};
        const Vec2 probe = tool == 0   ? at + Vec2{-50, -425}
                           : tool == 1 ? at + Vec2{25, 25}
                           : tool == 5 ? centreInLevel(hand)
                                       : at + Vec2{50, 50};
        return {hand, finger, at, probe};
    }

    Held hold(const Row& row) {
        const std::string level = row.level;
        if (level == "tyre")
            return holdTyreTool(row.tool);
        if (level == "body")
            return holdBodyTool(row.tool);
        if (level == "engine")
            return holdEngineTool(row.tool);
        if (level == "wash")
            return holdWashTool(row.tool);
        ADD_FAILURE() << "no way to hold a tool of " << level;
        return {};
    }

    // The working end drawn in the picture, in the level's space.
    Vec2 workingEndInLevel(const Node* part, const WorkingEnd& end) const {
        const engine::Size s = part->contentSize();
        const Vec2 local{end.x / end.width * s.width, (1 - end.y / end.height) * s.height};
        return level->convertToNodeSpace(part->convertToWorldSpace(local));
    }
};

TEST_P(ToolWorkingPoint, HitProbeIsOnTheDrawnWorkingEnd) {
    const Row& row = GetParam();
    static const std::map<std::string, WorkingEnd> ends = readWorkingEnds();
    const auto end = ends.find(row.picture);
    ASSERT_NE(end, ends.end()) << row.picture << " has no working end in the manifest (work=X,Y)";

    const Held held = hold(row);
    ASSERT_NE(held.hand, nullptr);
    // Held at the level's offset from the finger: nothing was hit on the way.
    EXPECT_NEAR(held.hand->position().x, held.expectedHand.x, 0.5f);
    EXPECT_NEAR(held.hand->position().y, held.expectedHand.y, 0.5f);
    const Node* part = partNamed(held.hand, row.picture);
    ASSERT_NE(part, nullptr) << row.picture << " is not drawn by the tool in the hand";

    const Vec2 drawn = workingEndInLevel(part, end->second);
    const float apart = (drawn - held.probe).length();
    EXPECT_LE(apart, 12.0f) << "working end drawn at (" << drawn.x << ", " << drawn.y << "), hit probe at ("
                            << held.probe.x << ", " << held.probe.y << ")";
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolWorkingPoint, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) {
                             return std::string(row.param.level) + "_" + std::to_string(row.param.tool);
                         });

} // namespace
