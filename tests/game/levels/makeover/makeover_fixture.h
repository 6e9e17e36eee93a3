#pragma once
// A makeover level running in the headless host, the nodes a player sees, and a finger that taps
// them where they are drawn.
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "game/levels/common/level_test.h"
#include "hosts/headless/headless_game.h"
#include "levels/makeover/car_makeover.h"

namespace makeover_test {

using engine::Node;
using engine::Vec2;
using leveltest::pictureOf;
using leveltest::startsWith;

constexpr std::array<int, 8> kItemCounts{9, 9, 9, 9, 9, 8, 8, 9};
constexpr engine::Color3 kWhite{255, 255, 255};
constexpr engine::Color3 kGrey{150, 150, 150};

class MakeoverLevel : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    // Launches the game and puts a fresh makeover level on screen, touches not yet heard.
    void start(headless::HeadlessGame::Options options = {}) {
        game.reset(); // one game at a time
        game = std::make_unique<headless::HeadlessGame>(std::move(options));
        ASSERT_TRUE(game->launch());
        game->advance(0.1);
        engine::Director::instance().replaceScene(Car_Makeover::createScene());
        game->frames(1);
        auto levels = game->findByClass("Car_Makeover");
        ASSERT_EQ(levels.size(), 1u);
        level = levels.front();
        collectNodes();
        game->advance(2.1); // the level hears touches from 2.0 s on
    }

    // The level's parts, from its face.
    void collectNodes() {
        const Car_Makeover::Face face = dynamic_cast<const Car_Makeover&>(*level).face();
        std::copy(face.carItems.begin(), face.carItems.end(), carItems.begin());
        bar = face.bar;
        buttons = leveltest::nodes(face.buttons);
        panel = face.panel;
        arrowDown = face.arrowDown;
        arrowUp = face.arrowUp;
        for (std::size_t c = 0; c < thumbs.size(); ++c)
            thumbs[c] = leveltest::nodes(face.thumbs[c]);
        setting = face.frame.setting;
        next = face.frame.next;
    }

    // --- a finger on what the player sees ---------------------------------------------------------
    void tapWorld(Vec2 world) { ASSERT_TRUE(game->tap(game->designToWindow(world))); }
    void tap(const Node* n) {
        const engine::Rect box = n->worldBoundingBox();
        tapWorld({box.midX(), box.midY()});
    }
    // The thumbnail's row on screen, whichever page is shown: where a finger aims at item j.
    Vec2 rowOf(int j) const {
        const float y = panel->contentSize().height - 80 - 112.0f * static_cast<float>(j % 5);
        return panel->convertToWorldSpace({panel->contentSize().width / 2, y});
    }
    void tapCategory(int c) { tap(buttons[c]); }
    void flipPage(bool down = true) {
        tap(down ? arrowDown : arrowUp);
        game->advance(0.4);
    }
    bool onSecondPage(int c) const { return thumbs[c][0]->scaleX() == 0; }
    // Chooses item j of category c as a player would: category, page, thumbnail.
    void choose(int c, int j) {
        if (buttons[c]->color() == kWhite)
            tapCategory(c);
        if ((j >= 5) != onSecondPage(c))
            flipPage();
        tapWorld(rowOf(j));
    }
    // An item other than the one the car starts with, in every category.
    void chooseInEveryCategory(int j = 1) {
        for (int c = 0; c < 8; ++c)
            choose(c, j);
    }

    int effectsPlayed(const std::string& file) const { return leveltest::effectsPlayed(*game, file); }
    int sparklesPlayed() const {
        return effectsPlayed("Sparkle_2.mp3") + effectsPlayed("Sparkle_3.mp3") +
               effectsPlayed("Sparkle_4.mp3");
    }
    // The level's own children showing the picture (or particle file).
    std::vector<Node*> levelChildren(const std::string& picture) const {
        std::vector<Node*> found;
        for (Node* n : game->findByPicture(picture))
            if (n->parent() == level)
                found.push_back(n);
        return found;
    }

    std::unique_ptr<headless::HeadlessGame> game;
    Node* level = nullptr;
    std::array<const Node*, 9> carItems{};
    const Node* bar = nullptr;
    std::vector<const Node*> buttons;
    const Node* panel = nullptr;
    const Node* arrowDown = nullptr;
    const Node* arrowUp = nullptr;
    std::array<std::vector<const Node*>, 8> thumbs;
    const Node* setting = nullptr;
    const Node* next = nullptr;
};

} // namespace makeover_test
