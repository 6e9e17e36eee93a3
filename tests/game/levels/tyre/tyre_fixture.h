#pragma once
// A tyre level running in the headless host, the nodes a player sees, and a finger that works in
// the level's own coordinates (the level layer is shrunk to 0.8 across on every screen).
#include <array>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/progress_timer.h"
#include "engine/ui/scroll_view.h"
#include "game/levels/common/level_test.h"
#include "levels/tyre/tyre_repair.h"

namespace tyre_test {

using engine::Node;
using engine::Vec2;
using leveltest::pictureOf;

// Tool indexes as the panel orders them.
enum Tool { Screw = 0, Water = 1, Towel = 2, Cream = 3, Plug = 4, Finisher = 10 };

class TyreLevel : public leveltest::LevelTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(enter<TyreRepair>("TyreRepair"));
        collectNodes();
        game.advance(2.1); // the level hears touches from 2.0 s on
    }

    // The level's parts, from its face.
    void collectNodes() {
        const TyreRepair::Face face = dynamic_cast<const TyreRepair&>(*level).face();
        icons = leveltest::nodes(face.icons);
        hands = leveltest::nodes(face.hands);
        extras = leveltest::nodes(face.extras);
        wheels = leveltest::nodes(face.wheels);
        wheelArrows = leveltest::nodes(face.wheelArrows);
        setting = face.frame.setting;
        next = face.frame.next;
        closeUp = face.closeUp;
        scroll = face.scroll;
        ASSERT_NE(scroll, nullptr);
        container = scroll->container();
        holes = leveltest::nodes(face.holes);
        screws = leveltest::nodes(face.screws);
        creams = leveltest::nodes(face.creams);
        plugs = leveltest::nodes(face.plugs);
        holeArrows = leveltest::nodes(face.holeArrows);
        bars.assign(face.waterBars.begin(), face.waterBars.end());
        for (std::size_t i = 0; i < icons.size(); ++i)
            rests[i] = icons[i]->position() + Vec2{1000, 0};
    }

    // --- where things are, in the level's space ------------------------------------------------
    Vec2 toWorld(Vec2 inLevel) const { return level->convertToWorldSpace(inLevel); }
    // Where the finger goes for the tool, hanging 100 above it, to sit on a point.
    static Vec2 fingerUnder(Vec2 p) { return p - Vec2{0, 100}; }
    engine::Rect window() const { return scroll->boundingBox(); }

    // --- a finger ----------------------------------------------------------------------------------
    // Moves in small steps, as a finger would.
    void slideTo(Vec2 from, Vec2 to, int id = 0, int steps = 12) {
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (static_cast<float>(i) / steps), id);
    }

    // Taps wheel n (0 front, 1 rear) and waits until the screw puller has slid in.
    void openWheel(int n) {
        tap(centreInLevel(wheels[n]));
        game.advance(1.8);
    }
    // Drags the tyre down in its window, far enough for the lock.
    void scrollDown() {
        const Vec2 from{window().midX(), window().maxY() - 40};
        down(from);
        slideTo(from, from - Vec2{0, 300});
        up(from - Vec2{0, 300});
    }
    Vec2 home(int tool) const { return centreInLevel(icons[tool]); }
    // Where each icon rests while its tool is usable: a player sees every icon slide in by 1000
    // from where it waited at the start.
    std::array<Vec2, 11> homes() const { return rests; }
    // Picks a tool up from its icon and carries it so that it hangs over the point.
    void carry(int tool, Vec2 over, int id = 0) {
        const Vec2 start = home(tool);
        down(start, id);
        slideTo(start, fingerUnder(over), id);
    }
    Vec2 hitPoint(int tool, int k) const {
        switch (tool) {
        case Screw:
            return centreInLevel(screws[k]);
        case Water:
            return centreInLevel(bars[k]);
        case Towel:
        case Cream:
            return centreInLevel(holes[k]);
        default:
            return centreInLevel(plugs[k]);
        }
    }
    // One tool on one hole: carry, hold through the work, let go.
    void useTool(int tool, int k, double hold = 4.0) {
        carry(tool, hitPoint(tool, k));
        game.advance(hold);
        up(fingerUnder(hitPoint(tool, k)));
        game.advance(1.1); // icons slide (plugs take 1.0 s)
    }
    // Both holes through all six steps, plugs from the given icons.
    void repairWheel(int n, int firstPlug = 4, int secondPlug = 5) {
        openWheel(n);
        scrollDown();
        for (int tool : {Screw, Water, Towel, Cream})
            for (int k = 0; k < 2; ++k)
                useTool(tool, k);
        useTool(firstPlug, 0, 0.1);
        useTool(secondPlug, 1, 0.1);
        useTool(Finisher, 0);
        useTool(Finisher, 1);
        game.advance(0.5);
    }

    // A jumping arrow rises up to 25 points above where it stands.
    static void expectJumpingAt(const Node* arrow, Vec2 base) {
        EXPECT_FLOAT_EQ(arrow->position().x, base.x);
        EXPECT_GE(arrow->position().y, base.y - 0.01f);
        EXPECT_LE(arrow->position().y, base.y + 25.01f);
    }

    // Opens the front wheel, scrolls it into the lock and runs these (tool, hole) steps.
    void playSteps(const std::vector<std::pair<int, int>>& steps) {
        openWheel(0);
        scrollDown();
        for (const auto& [tool, k] : steps)
            useTool(tool, k, tool >= 4 && tool <= 9 ? 0.1 : 4.0);
    }
    void playUpToPlugs() {
        playSteps(
            {{Screw, 0}, {Screw, 1}, {Water, 0}, {Water, 1}, {Towel, 0}, {Towel, 1}, {Cream, 0}, {Cream, 1}});
    }

    float percent(int k) const { return bars[k]->percentage(); }

    std::vector<const Node*> icons, extras, hands, wheels, wheelArrows;
    std::array<Vec2, 11> rests{};
    const Node* setting = nullptr;
    const Node* next = nullptr;
    const Node* closeUp = nullptr;
    const engine::ScrollView* scroll = nullptr;
    const Node* container = nullptr;
    std::vector<const Node*> holes, screws, creams, plugs, holeArrows;
    std::vector<const engine::ProgressTimer*> bars;
};

} // namespace tyre_test
