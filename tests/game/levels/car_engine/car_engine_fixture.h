#pragma once
// An engine level running in the headless host, the nodes a player sees, and a finger that works
// in the level's own coordinates (the level layer is shrunk to 0.8 across on every screen).
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/levels/common/level_test.h"
#include "levels/car_engine/engine_view.h"
#include "levels/car_engine/parts_popup.h"

namespace car_engine_test {

using engine::Node;
using engine::Vec2;
using leveltest::pictureOf;
using leveltest::startsWith;

// Tools as the panel orders them, top down.
enum Tool { Screwdriver = 0, Hammer = 1, Torch = 2, Brush = 3, WaterCan = 4 };

class EngineLevel : public leveltest::LevelTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(enter<EngineView>("EngineView"));
        collectNodes();
        if (waitForPanel())
            game.advance(2.05); // the panel has slid in and the level hears touches
    }
    // Tests of what happens before the level is ready say no.
    virtual bool waitForPanel() const { return true; }

    const EngineView::Face face() const { return dynamic_cast<const EngineView&>(*level).face(); }

    // The hub's parts, from its face.
    void collectNodes() {
        const EngineView::Face f = face();
        bonnet = f.bonnet;
        screws = leveltest::nodes(f.screws);
        hammerDirts = leveltest::nodes(f.hammerDirts);
        weldingDirts = leveltest::nodes(f.weldingDirts);
        brushDirts = leveltest::nodes(f.brushDirts);
        cap = f.cap;
        wires = leveltest::nodes(f.wires);
        cracks = leveltest::nodes(f.cracks);
        lights = leveltest::nodes(f.lights);
        panel = f.panel;
        icons = leveltest::nodes(f.icons);
        hands = leveltest::nodes(f.hands);
        arrows = leveltest::nodes(f.arrows);
        setting = f.frame.setting;
        next = f.frame.next;
        ASSERT_EQ(screws.size(), 5u);
        ASSERT_EQ(arrows.size(), 5u);
    }

    // --- where things are, in the level's space ------------------------------------------------
    Vec2 inLevel(const Node* n) const {
        return level->convertToNodeSpace(n->parent()->convertToWorldSpace(n->position()));
    }
    int step() const { return panel->tag(); }
    const std::vector<const Node*>& spotsOf(int tool) const {
        return tool == Hammer ? hammerDirts : tool == Torch ? weldingDirts : brushDirts;
    }
    // Where the finger goes so that the tool's probe lies on the target's point.
    static Vec2 fingerFor(int tool, Vec2 target) {
        switch (tool) {
        case Screwdriver:
            return target - Vec2{0, 200};
        case Hammer:
            return target - Vec2{-65, 0} - Vec2{0, 50};
        case Torch:
            return target - Vec2{-90, 46} - Vec2{0, 50};
        case Brush:
            return target - Vec2{-60, 80} - Vec2{0, 50};
        default:
            return target - Vec2{-100, 130};
        }
    }

    // --- a finger ----------------------------------------------------------------------------------
    // Picks the tool from its icon and brings it over the target: a quick sweep, then the last
    // few points slowly, as a child would aim.
    void carry(int tool, Vec2 target, int id = 0) {
        down(inLevel(icons[tool]), id);
        const Vec2 aim = fingerFor(tool, target);
        move(aim + Vec2{0, -60}, id);
        for (int i = 1; i <= 6; ++i)
            move(aim + Vec2{0, -60 + 10.0f * i}, id);
    }
    // One tool on one target, held until the work is done, then the finger lifts.
    void useOn(int tool, Vec2 target, double hold = 1.6) {
        carry(tool, target);
        const Vec2 last = fingerFor(tool, target);
        game.advance(hold);
        up(last);
    }
    // Works a whole tool step: every target of it once.
    void playToolStep(int tool) {
        if (tool == Screwdriver) {
            for (const Node* s : screws)
                useOn(Screwdriver, inLevel(s));
        } else if (tool == WaterCan) {
            useOn(WaterCan, inLevel(cap));
        } else {
            for (const Node* s : spotsOf(tool))
                useOn(tool, inLevel(s));
        }
        game.advance(1.0);
    }

    // --- popups ------------------------------------------------------------------------------------
    const Node* popup() const { return face().popup; }
    const PopupFrame* openFrame() const { return dynamic_cast<const PopupFrame*>(popup()); }
    const Node* card() const { return openFrame()->popupFace().card; }
    // The loose parts of the pipe or headlight popup, in their order.
    std::vector<const Node*> popupParts() const {
        const auto* parts = dynamic_cast<const PartsPopup*>(popup());
        return parts ? leveltest::nodes(parts->face().parts) : std::vector<const Node*>{};
    }
    // Taps one of the parts that open the popup and waits until the popup hears touches.
    void openPopup(const std::vector<const Node*>& parts, int i = 0) {
        tap(inLevel(parts[i]));
        ASSERT_NE(popup(), nullptr);
        game.advance(2.05);
    }
    // Drags from one point to another in a few steps, holding on.
    void dragTo(Vec2 from, Vec2 to, int steps = 8, int id = 0) {
        down(from, id);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (static_cast<float>(i) / steps), id);
    }
    void joinCables() {
        dragTo({385.8f, 458.14f}, {580.73f, 337.12f});
        up({580.73f, 337.12f});
        dragTo({429.75f, 286.59f}, {692.28f, 463.46f});
        up({692.28f, 463.46f});
    }
    // Each part carried so that it covers its target (the part hangs 50 above the finger).
    void placeParts(const std::vector<const Node*>& parts, const std::vector<Vec2>& targets) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Vec2 from = inLevel(parts[i]);
            dragTo(from, targets[i] - Vec2{0, 50});
            up(targets[i] - Vec2{0, 50});
        }
    }
    std::vector<Vec2> pipeSlots() const {
        std::vector<Vec2> at;
        for (const Node* c : card()->children())
            if (startsWith(pictureOf(c), "EV_PR_Part_"))
                at.push_back(inLevel(c));
        return at;
    }
    static std::vector<Vec2> lampTargets() {
        return {{384.68f, 451.49f}, {422.99f, 541.92f}, {295.66f, 523.3f},
                {646.08f, 460.8f},  {597.63f, 539.26f}, {729.46f, 532.61f}};
    }
    void playPipes() {
        openPopup(cracks);
        game.advance(1.0); // the parts have grown
        placeParts(popupParts(), pipeSlots());
        game.advance(3.1);
    }
    void playLights() {
        openPopup(lights);
        game.advance(1.3);
        placeParts(popupParts(), lampTargets());
        game.advance(3.1);
    }
    void playCables() {
        openPopup(wires);
        joinCables();
        game.advance(2.1);
    }

    // Steps 1 to 5 with the tools, the three popups, and the second pass.
    void playToEnd() {
        for (int tool : {Screwdriver, Hammer, Torch, Brush, WaterCan})
            playToolStep(tool);
        game.advance(0.6); // the panel slides away for the wires
        playCables();
        playPipes();
        playLights();
        game.advance(1.1); // the panel and bonnet come back
        playToolStep(Screwdriver);
        game.advance(0.6);
    }

    // Whether a looping effect of this file is still playing.
    bool loopPlaying(const std::string& file) {
        const auto& live = game.audio().loopingEffects();
        for (const auto& e : game.events("audio"))
            if (e.str("op") == "effect" && e.str("file") == file && e.num("id") &&
                live.count(static_cast<std::uint32_t>(*e.num("id"))))
                return true;
        return false;
    }

    const Node* bonnet = nullptr;
    const Node* cap = nullptr;
    const Node* panel = nullptr;
    const Node* setting = nullptr;
    const Node* next = nullptr;
    std::vector<const Node*> screws, hammerDirts, weldingDirts, brushDirts, wires, cracks, lights, icons,
        hands, arrows;
};

} // namespace car_engine_test
