#pragma once
// The fixture the menu and toolkit tests share: a launched headless game and a few ways to look at
// its scene and trace.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/director/director.h"
#include "engine/node/scene.h"
#include "hosts/headless/headless_game.h"

namespace menutest {

class LaunchedGame : public ::testing::Test {
protected:
    LaunchedGame() = default;
    // Another window, for the portrait layout.
    explicit LaunchedGame(engine::Size window) : game(windowed(window)) {}

    void SetUp() override { ASSERT_TRUE(game.launch()); }

    // The class of the running scene's layer ("MainScreen"), as the trace names it.
    std::string sceneName() const {
        engine::Scene* scene = game.scene();
        if (!scene || scene->children().empty())
            return {};
        return scene->children().front()->className();
    }

    template <class T> T* top() const {
        engine::Scene* scene = game.scene();
        if (!scene || scene->children().empty())
            return nullptr;
        return dynamic_cast<T*>(scene->children().front());
    }

    // The first node showing the picture (sprites) or plist (particles); null when there is none.
    engine::Node* picture(const std::string& file) const {
        const auto found = game.findByPicture(file);
        return found.empty() ? nullptr : found.front();
    }

    int countPicture(const std::string& file) const {
        return static_cast<int>(game.findByPicture(file).size());
    }

    // Centre of the node's box in world space (design points).
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = node->worldBoundingBox();
        return {box.midX(), box.midY()};
    }

    void tapAt(engine::Vec2 world, int id = 0) { game.tap(game.designToWindow(world), id); }
    void down(int id, engine::Vec2 world) { game.touchDown(id, game.designToWindow(world)); }
    void move(int id, engine::Vec2 world) { game.touchMove(id, game.designToWindow(world)); }
    void up(int id, engine::Vec2 world) { game.touchUp(id, game.designToWindow(world)); }

    // Replaces the running scene the way the game does, and lets the replacement take effect.
    void enter(engine::Ref<engine::Scene> scene) {
        engine::Director::instance().replaceScene(std::move(scene));
        game.frames(1);
    }

    // Trace events of one kind whose string key matches.
    std::vector<headless::TraceEvent> where(const std::string& ev, const std::string& key,
                                            const std::string& value) const {
        std::vector<headless::TraceEvent> out;
        for (const auto& e : game.events(ev))
            if (e.str(key) == value)
                out.push_back(e);
        return out;
    }

    int effects(const std::string& file) const {
        int n = 0;
        for (const auto& e : where("audio", "op", "effect"))
            n += e.str("file") == file ? 1 : 0;
        return n;
    }

    std::vector<std::string> scenes() const {
        std::vector<std::string> names;
        for (const auto& e : game.events("scene"))
            names.push_back(e.str("name").value_or(""));
        return names;
    }

    static double now() { return engine::Director::instance().time(); }

    static headless::HeadlessGame::Options windowed(engine::Size window) {
        headless::HeadlessGame::Options options;
        options.window = window;
        return options;
    }

    headless::HeadlessGame game;
};

} // namespace menutest
