#pragma once
// A body repair level running in the headless host, the nodes a player sees, and a finger that
// works in the level's own coordinates (the level layer is shrunk to 0.8 across on every screen).
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_timer.h"
#include "game/levels/common/level_test.h"
#include "levels/body/car_repair_level3.h"

namespace body_test {

using engine::Node;
using engine::Vec2;
using leveltest::pictureOf;
using leveltest::startsWith;

// Tool indexes as the panel orders them.
enum Tool { Pump = 0, Hammer = 1, OilCan = 2, PaintGun = 3, Torch = 4, Towel = 5 };

// The nodes a player sees, from the level's face.
struct Nodes {
    const Node* car = nullptr;
    const Node* probe = nullptr;
    std::vector<const Node*> tyres, dents, scratches, patches, arrows, hands, icons, slotBacks;
    const Node* bonnet = nullptr;
    const Node* filler = nullptr;
    const Node* oilGauge = nullptr;
    const engine::ProgressTimer* oilBar = nullptr;
    const Node* clock = nullptr;
    const Node* pin = nullptr;
    const engine::Label* label = nullptr;
    const Node* panel = nullptr;
    const Node* panelBack = nullptr;
    const Node* setting = nullptr;
    const Node* next = nullptr;
};

class BodyLevel : public leveltest::LevelTest, protected Nodes {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(launch());
        enterLevel();
    }

    // A fresh level; with a seed, the shared random engine is seeded just before it is built.
    void enterLevel(std::optional<std::uint32_t> seed = std::nullopt) {
        if (seed)
            engine::seedRandom(*seed);
        ASSERT_NO_FATAL_FAILURE(enter<CarRepairLevel3>("CarRepairLevel3"));
        collectNodes();
        game.advance(2.1); // the level hears touches from 2.0 s on
    }

    // A seed whose first draw from 7 to 10 is the given start value.
    static std::uint32_t seedForStartValue(int value) {
        for (std::uint32_t seed = 1;; ++seed) {
            engine::seedRandom(seed);
            if (engine::randomInt(7, 10) == value)
                return seed;
        }
    }

    void collectNodes() {
        const CarRepairLevel3::Face face = dynamic_cast<const CarRepairLevel3&>(*level).face();
        Nodes& n = *this;
        n = Nodes{};
        car = face.car;
        probe = face.probe;
        tyres = leveltest::nodes(face.tyres);
        dents = leveltest::nodes(face.dents);
        scratches = leveltest::nodes(face.scratches);
        patches = leveltest::nodes(face.patches);
        arrows = leveltest::nodes(face.arrows);
        hands = leveltest::nodes(face.hands);
        icons = leveltest::nodes(face.icons);
        slotBacks = leveltest::nodes(face.slotBacks);
        bonnet = face.bonnet;
        filler = face.filler;
        oilGauge = face.oilGauge;
        oilBar = face.oilBar;
        clock = face.clock;
        pin = face.pin;
        label = face.label;
        panel = face.panel;
        panelBack = face.panelBack;
        setting = face.frame.setting;
        next = face.frame.next;
    }

    // --- where things are, in the level's space ------------------------------------------------
    Vec2 home(int tool) const { return centreInLevel(icons[tool]); }

    // Where the finger goes so that the tool's hit area sits on the target's centre.
    Vec2 fingerFor(int tool, const Node* target) const {
        const Vec2 t = centreInLevel(target);
        switch (tool) {
        case Pump: // the probe at (pump x + 170, pump y + 10), the pump 100 above the finger
            return t - Vec2{170, 110};
        case Torch: // the probe at (torch x - 150, torch y + 120), the torch at the finger
            return t - Vec2{-150, 120};
        case Hammer:
        case PaintGun: { // hung by the lower right corner, the face or nozzle drawn at the centre
            const engine::Size s = hands[static_cast<std::size_t>(tool)]->contentSize();
            return t + Vec2{s.width / 2, -s.height / 2};
        }
        default: // centred 100 above the finger
            return t - Vec2{0, 100};
        }
    }

    // --- a finger ----------------------------------------------------------------------------------
    // Moves in small steps, as a finger would.
    void slideTo(Vec2 from, Vec2 to, int id = 0, int steps = 12) {
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (static_cast<float>(i) / steps), id);
    }
    Vec2 finger;
    // Picks the tool up from its icon and carries it over the car, then down onto the target, so
    // that it meets no other target on the way.
    void carry(int tool, const Node* target, int id = 0) {
        down(home(tool), id);
        finger = fingerFor(tool, target);
        const Vec2 above{finger.x, 650};
        slideTo(home(tool), above, id);
        slideTo(above, finger, id);
    }
    // One tool on one target: carry, hold through the work, let go, wait for the icon.
    void useTool(int tool, const Node* target, double hold) {
        carry(tool, target);
        game.advance(hold);
        up(finger);
        game.advance(0.6);
    }

    // How long each tool's work keeps the finger down before it lets go.
    static double holdFor(int tool) {
        switch (tool) {
        case Pump:
            return 4.5; // up to 1.0 s for the gauge, then 0.3 s a tick
        case OilCan:
            return 4.8; // the pour ends 4.6 s after the hit
        default:
            return 2.2; // the others finish 2 s after the hit
        }
    }
    std::vector<const Node*> targetsOf(int tool) const {
        switch (tool) {
        case Pump:
            return tyres;
        case Hammer:
            return dents;
        case OilCan:
            return {filler};
        case PaintGun:
            return patches;
        case Torch:
            return scratches;
        default:
            return {car};
        }
    }
    // Every target of the step, in order.
    void playStep(int tool) {
        for (const Node* target : targetsOf(tool))
            useTool(tool, target, holdFor(tool));
    }
    void playUpTo(int tool) {
        for (int t = Pump; t < tool; ++t)
            playStep(t);
    }

    bool loopPlaying() { return !game.audio().loopingEffects().empty(); }
};

} // namespace body_test
