#pragma once
// A car wash level running in the headless host, the nodes a player sees, and a finger that works
// in the level's own coordinates (the level layer is shrunk to 0.8 across on every screen).
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "hosts/headless/headless_game.h"
#include "levels/wash/car_wash_level2.h"

namespace wash_test {

using engine::Node;
using engine::Vec2;

// Tool indexes as the panel orders them.
enum Tool { Shower = 0, Soap = 1, Towel1 = 2, Curtain = 3, Towel2 = 4, Dryer = 5 };

inline std::string pictureOf(const Node* n) {
    const auto* s = dynamic_cast<const engine::Sprite*>(n);
    return s ? s->pictureFile() : "";
}

class WashLevel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.launch());
        game.advance(0.1);
        engine::Director::instance().replaceScene(CarWashLevel2::createScene());
        game.frames(1);
        auto levels = game.findByClass("CarWashLevel2");
        ASSERT_EQ(levels.size(), 1u);
        level = levels.front();
        collectNodes();
        game.advance(2.1); // the level hears touches from 2.0 s on
    }

    void collectNodes() {
        for (Node* child : level->children()) {
            const std::string pic = pictureOf(child);
            if (pic == "CW_Bg.png")
                background = child;
            else if (pic == "CW_Car.png")
                car = child;
            else if (pic == "CW_TyreWithPuncture.png")
                tyres.push_back(child);
            else if (pic.rfind("CW_Dirt_0", 0) == 0)
                dirt.push_back(child);
            else if (pic == "CW_Dirt.png")
                overlay = child;
            else if (pic == "CW_PurpleFoam.png")
                foam = child;
            else if (pic == "setting_Menu.png")
                setting = child;
            else if (pic == "setting_next.png")
                next = child;
            else if (auto* p = dynamic_cast<engine::ParticleSystem*>(child))
                soap = p;
            else if (child->localZOrder() == 2)
                spots.push_back(child);
            else if (child->localZOrder() == 8)
                hands.push_back(child);
            for (Node* c : child->children())
                if (pictureOf(c) == "CW_Panel.png")
                    panel = child;
        }
        ASSERT_NE(panel, nullptr);
        for (Node* c : panel->children()) {
            const std::string pic = pictureOf(c);
            if (pic == "CW_Panel.png")
                panelBack = c;
            else if (pic == "CW_ToolBack.png")
                slotBacks.push_back(c);
            else if (c->localZOrder() == 8)
                icons.push_back(c);
        }
        ASSERT_EQ(spots.size(), 34u);
        ASSERT_EQ(dirt.size(), 4u);
        ASSERT_EQ(icons.size(), 6u);
        ASSERT_EQ(hands.size(), 6u);
        ASSERT_NE(soap, nullptr);
    }

    // --- where things are, in the level's space ------------------------------------------------
    Vec2 centreInLevel(const Node* n) const {
        const engine::Size s = n->contentSize();
        return level->convertToNodeSpace(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    Vec2 pixels(Vec2 inLevel) const { return game.designToWindow(level->convertToWorldSpace(inLevel)); }
    Vec2 home(int tool) const { return centreInLevel(icons[tool]); }

    // --- a finger ----------------------------------------------------------------------------------
    void down(Vec2 p, int id = 0) {
        ASSERT_TRUE(game.touchDown(id, pixels(p)));
        game.frames(1);
    }
    void move(Vec2 p, int id = 0) {
        ASSERT_TRUE(game.touchMove(id, pixels(p)));
        game.frames(1);
    }
    void up(Vec2 p, int id = 0) {
        ASSERT_TRUE(game.touchUp(id, pixels(p)));
        game.frames(1);
    }
    void tap(Vec2 p, int id = 0) {
        down(p, id);
        up(p, id);
    }

    std::vector<int> iconOpacities() const {
        std::vector<int> o;
        for (Node* icon : icons)
            o.push_back(icon->opacity());
        return o;
    }
    int effectsPlayed(const std::string& file) const {
        int n = 0;
        for (const auto& e : game.events("audio"))
            if (e.str("op") == "effect" && e.str("file") == file)
                ++n;
        return n;
    }

    headless::HeadlessGame game;
    Node* level = nullptr;
    Node *background = nullptr, *car = nullptr, *overlay = nullptr, *foam = nullptr;
    Node *setting = nullptr, *next = nullptr, *panel = nullptr, *panelBack = nullptr;
    engine::ParticleSystem* soap = nullptr;
    std::vector<Node*> tyres, dirt, spots, hands, icons, slotBacks;
};

} // namespace wash_test
