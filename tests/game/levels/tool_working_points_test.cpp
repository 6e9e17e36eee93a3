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
#include "levels/tyre/tyre_repair.h"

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

constexpr const char* kEngineNotYet = "engine tools: working ends not placed yet";
constexpr const char* kWashNotYet = "car wash tools: working ends not placed yet";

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
    {"engine", 0, "EV_UseTool_1.png", kEngineNotYet}, {"engine", 1, "EV_UseTool_2.png", kEngineNotYet},
    {"engine", 2, "EV_UseTool_3.png", kEngineNotYet}, {"engine", 3, "EV_UseTool_4.png", kEngineNotYet},
    {"engine", 4, "EV_UseTool_5.png", kEngineNotYet}, {"wash", 0, "CW_UseTool1.png", kWashNotYet},
    {"wash", 1, "CW_UseTool2.png", kWashNotYet},      {"wash", 2, "CW_UseTool3.png", kWashNotYet},
    {"wash", 3, "CW_UseTool4.png", kWashNotYet},      {"wash", 4, "CW_UseTool5.png", kWashNotYet},
    {"wash", 5, "CW_UseTool6.png", kWashNotYet},
};

// What holding a tool shows: its hand picture, where the finger is, and the hit test's centre.
struct Held {
    Node* hand = nullptr;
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
    static Node* partNamed(Node* n, const std::string& picture) {
        if (pictureOf(n) == picture)
            return n;
        for (Node* c : n->children())
            if (Node* found = partNamed(c, picture))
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
        std::vector<Node*> icons, hands;
        Node* wheel = nullptr;
        for (Node* c : level->children()) {
            if (c->localZOrder() == 8)
                icons.push_back(c);
            else if (c->localZOrder() == 10)
                hands.push_back(c);
            else if (!wheel && pictureOf(c) == "CW_TyreWithPuncture.png")
                wheel = c;
        }
        tap(centreInLevel(wheel));
        game.advance(1.8);
        // The tool's step has come: its icon has slid in from 1000 to the left, and the icons
        // of the other steps (which share its place) are not usable.
        for (Node* other : icons)
            other->setOpacity(150);
        Node* icon = icons.at(static_cast<std::size_t>(tool));
        icon->setOpacity(255);
        if (icon->position().x < 0)
            icon->setPosition(icon->position() + Vec2{1000, 0});
        const Vec2 from = centreInLevel(icon);
        down(from);
        // Over the car beside the close-up's window, where no hole is.
        const Vec2 finger{330, 520};
        slide(from, finger);
        Node* hand = hands.at(static_cast<std::size_t>(tool));
        return {hand, finger, finger + Vec2{0, 100}, centreInLevel(hand)};
    }

    // --- the body: the tool's icon lit as its step would light it ------------------------------
    Held holdBodyTool(int tool) {
        enter<CarRepairLevel3>("CarRepairLevel3");
        game.advance(2.1);
        std::vector<Node*> icons, hands;
        Node* probe = nullptr;
        for (Node* c : level->children()) {
            const std::string pic = pictureOf(c);
            if (leveltest::startsWith(pic, "Level3_UseTool"))
                hands.push_back(c);
            else if (pic == "brush.png")
                probe = c;
            for (Node* g : c->children())
                if (leveltest::startsWith(pictureOf(g), "Leve3_PanelTool"))
                    icons.push_back(g);
        }
        for (Node* icon : icons)
            icon->setOpacity(150);
        Node* icon = icons.at(static_cast<std::size_t>(tool));
        icon->setOpacity(255);
        const Vec2 from = centreInLevel(icon);
        down(from);
        // Above the car's roof, where no damage is.
        const Vec2 finger{700, 640};
        slide(from, finger);
        Node* hand = hands.at(static_cast<std::size_t>(tool));
        // The hammer, the paint gun and the torch hang from the finger, the others 100 above it;
        // the pump and the torch test a probe beside them.
        const bool hangs = tool == 1 || tool == 3 || tool == 4;
        const bool probed = tool == 0 || tool == 4;
        return {hand, finger, finger + Vec2{0, hangs ? 0.0f : 100.0f}, centreInLevel(probed ? probe : hand)};
    }

    Held hold(const Row& row) {
        const std::string level = row.level;
        if (level == "tyre")
            return holdTyreTool(row.tool);
        if (level == "body")
            return holdBodyTool(row.tool);
        ADD_FAILURE() << "no way to hold a tool of " << level;
        return {};
    }

    // The working end drawn in the picture, in the level's space.
    Vec2 workingEndInLevel(Node* part, const WorkingEnd& end) const {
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
    Node* part = partNamed(held.hand, row.picture);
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
