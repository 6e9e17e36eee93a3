#pragma once
// A level running in the headless host and a finger that works in the level's own coordinates
// (the level layer is shrunk to 0.8 across on every screen). Each level's fixture adds its nodes.
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/node/sprite.h"
#include "hosts/headless/headless_game.h"

namespace leveltest {

using engine::Node;
using engine::Vec2;

inline std::string pictureOf(const Node* n) {
    const auto* s = dynamic_cast<const engine::Sprite*>(n);
    return s ? s->pictureFile() : "";
}

inline bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

inline int effectsPlayed(const headless::HeadlessGame& game, const std::string& file) {
    int n = 0;
    for (const auto& e : game.events("audio"))
        if (e.str("op") == "effect" && e.str("file") == file)
            ++n;
    return n;
}

// A face's array of parts as the list a fixture keeps.
template <class T, std::size_t N> std::vector<const Node*> nodes(const std::array<const T*, N>& parts) {
    return {parts.begin(), parts.end()};
}
template <class T> std::vector<const Node*> nodes(const std::vector<const T*>& parts) {
    return {parts.begin(), parts.end()};
}

class LevelTest : public ::testing::Test {
protected:
    void launch() {
        ASSERT_TRUE(game.launch());
        game.advance(0.1);
    }
    // Puts a fresh level on screen and finds it by its class name.
    template <class Level> void enter(const std::string& className) {
        engine::Director::instance().replaceScene(Level::createScene());
        game.frames(1);
        auto levels = game.findByClass(className);
        ASSERT_EQ(levels.size(), 1u);
        level = levels.front();
    }

    // --- where things are, in the level's space ------------------------------------------------
    Vec2 centreInLevel(const Node* n) const {
        const engine::Size s = n->contentSize();
        return level->convertToNodeSpace(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    Vec2 pixels(Vec2 inLevel) const { return game.designToWindow(level->convertToWorldSpace(inLevel)); }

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

    int effectsPlayed(const std::string& file) const { return leveltest::effectsPlayed(game, file); }

    headless::HeadlessGame game;
    Node* level = nullptr;
};

} // namespace leveltest
