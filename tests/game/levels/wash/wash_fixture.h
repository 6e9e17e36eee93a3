#pragma once
// A car wash level running in the headless host, the nodes a player sees, and a finger that works
// in the level's own coordinates (the level layer is shrunk to 0.8 across on every screen).
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "engine/particles/particle_system.h"
#include "game/levels/common/level_test.h"
#include "levels/wash/car_wash_level2.h"

namespace wash_test {

using engine::Node;
using engine::Vec2;
using leveltest::pictureOf;

// Tool indexes as the panel orders them.
enum Tool { Shower = 0, Soap = 1, Towel1 = 2, Curtain = 3, Towel2 = 4, Dryer = 5 };

class WashLevel : public leveltest::LevelTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(enter<CarWashLevel2>("CarWashLevel2"));
        collectNodes();
        game.advance(2.1); // the level hears touches from 2.0 s on
    }

    // The level's parts, from its face.
    void collectNodes() {
        const CarWashLevel2::Face face = dynamic_cast<const CarWashLevel2&>(*level).face();
        background = face.frame.background;
        setting = face.frame.setting;
        next = face.frame.next;
        car = face.car;
        tyres = leveltest::nodes(face.tyres);
        dirt = leveltest::nodes(face.dirt);
        overlay = face.overlay;
        foam = face.foam;
        spots = leveltest::nodes(face.spots);
        soap = face.soap;
        icons = leveltest::nodes(face.icons);
        hands = leveltest::nodes(face.hands);
        slotBacks = leveltest::nodes(face.slotBacks);
        panel = face.panel;
        panelBack = face.panelBack;
        ASSERT_EQ(spots.size(), 34u);
    }

    // --- where things are, in the level's space ------------------------------------------------
    Vec2 home(int tool) const { return centreInLevel(icons[tool]); }

    // --- a finger ----------------------------------------------------------------------------------

    // Moves in small steps, as a finger would.
    void slideTo(Vec2 from, Vec2 to, int steps, int id = 0) {
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
    }
    // Picks the tool up and drags it along the rows (finger heights) from x0 to x1 and back,
    // keeping the finger down at the end; returns where the finger is. `afterMove`, when given,
    // looks at the level after every movement and stops the sweep by returning false.
    Vec2 sweep(int tool, const std::vector<float>& rows, float x0, float x1, int steps,
               const std::function<bool()>& afterMove = {}) {
        Vec2 at = home(tool);
        down(at);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Vec2 a{r % 2 == 0 ? x0 : x1, rows[r]};
            const Vec2 b{r % 2 == 0 ? x1 : x0, rows[r]};
            for (const auto& [from, to, n] : {std::tuple{at, a, 6}, std::tuple{a, b, steps}}) {
                for (int i = 1; i <= n; ++i) {
                    at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
                    move(at);
                    if (afterMove && !afterMove())
                        return at;
                }
            }
        }
        return at;
    }
    // The rows that bring each tool's area over every spot: the shower's water falls 200 to 250
    // below the finger, the brush lathers 100 to 150 above it, a towel wipes 100 to 200 above it.
    static std::vector<float> showerRows() { return {464, 560, 656}; }
    static std::vector<float> soapRows() { return {130, 180, 230, 280, 330}; }
    static std::vector<float> towelRows() { return {100, 200, 300}; }

    void playShower() {
        const Vec2 at = sweep(Shower, showerRows(), 140, 1010, 24);
        move(at - Vec2{5, 0}); // the step completes on the movement after the last wetting
        up(at - Vec2{5, 0});
        game.advance(1.0);
    }
    void playSoap() {
        up(sweep(Soap, soapRows(), 110, 1000, 24));
        game.advance(1.0);
    }
    void playTowel(int tool) {
        up(sweep(tool, towelRows(), 100, 1000, 12));
        game.advance(1.0);
    }
    void tapCurtain() { tap(home(Curtain)); }
    void playCurtain() {
        tapCurtain();
        game.advance(6.5);
    }
    void playDryer() {
        down(home(Dryer));
        slideTo(home(Dryer), {500, 250}, 10);
        game.advance(4.1);
        up({500, 250});
        game.advance(1.0);
    }
    // Step i of the wash (a tool index), played as a player does.
    void playStep(int i) {
        switch (i) {
        case Shower:
            return playShower();
        case Soap:
            return playSoap();
        case Curtain:
            return playCurtain();
        case Dryer:
            return playDryer();
        default:
            return playTowel(i);
        }
    }
    void playSteps(int count) {
        for (int i = 0; i < count; ++i)
            playStep(i);
    }
    void playUpToCurtain() {
        playShower();
        playSoap();
        playTowel(Towel1);
    }

    int spotsTagged(int tag) const {
        int n = 0;
        for (const Node* s : spots)
            n += s->tag() == tag ? 1 : 0;
        return n;
    }
    // The audio trace's ids of effects of one file, and whether an id was ever stopped.
    std::vector<int> effectIds(const std::string& file) const {
        std::vector<int> ids;
        for (const auto& e : game.events("audio"))
            if (e.str("op") == "effect" && e.str("file") == file)
                ids.push_back(static_cast<int>(e.num("id").value_or(-1)));
        return ids;
    }
    bool stopped(int id) const {
        for (const auto& e : game.events("audio"))
            if (e.str("op") == "stop" && static_cast<int>(e.num("id").value_or(-1)) == id)
                return true;
        return false;
    }

    // The spots as nodes of the running level, for a test that drives their actions itself.
    std::vector<Node*> spotsToDrive() const {
        std::vector<Node*> out;
        for (const Node* spot : spots)
            for (Node* child : level->children())
                if (child == spot)
                    out.push_back(child);
        return out;
    }

    std::vector<int> iconOpacities() const {
        std::vector<int> o;
        for (const Node* icon : icons)
            o.push_back(icon->opacity());
        return o;
    }

    const Node *background = nullptr, *car = nullptr, *overlay = nullptr, *foam = nullptr;
    const Node *setting = nullptr, *next = nullptr, *panel = nullptr, *panelBack = nullptr;
    const engine::ParticleSystem* soap = nullptr;
    std::vector<const Node*> tyres, dirt, spots, hands, icons, slotBacks;
};

} // namespace wash_test
