#pragma once
// The makeover level: the player dresses up the car by choosing one item in each of eight
// categories. No dragging: a category bar across the top, a two-page item panel on the left,
// and a tap on a thumbnail puts its item on the car at once.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "toolkit/level_frame.h"

class Car_Makeover : public LevelFrame {
public:
    static engine::Ref<engine::Scene> createScene();

    // What a test or the autoplay player reads of the level: its parts by what they are, never by
    // picture or z-order.
    struct Face {
        FrameFace frame;
        // What the car wears, one sprite per category; the wheels' second sprite at index 8.
        std::array<const engine::Sprite*, 9> carItems{};
        const engine::Sprite* bar = nullptr; // the category bar, its buttons in category order
        std::array<const engine::Sprite*, 8> buttons{};
        const engine::Sprite* panel = nullptr; // the item panel, two pages of thumbnails
        const engine::Sprite* arrowDown = nullptr;
        const engine::Sprite* arrowUp = nullptr;
        std::array<std::vector<const engine::Sprite*>, 8> thumbs; // scale 0 on the hidden page
    };
    Face face() const;

protected:
    Values frameValues() const override;
    void buildContent() override;
    void levelTouchBegan(const engine::Touch& touch) override;

private:
    void createPanel();
    void createSubPanel();
    void setPanel();
    void createCarItems();
    // The three touch rules, tried in this order; each says whether it took the touch.
    bool flipPageAt(engine::Vec2 world);
    bool chooseCategoryAt(engine::Vec2 world);
    bool chooseItemAt(engine::Vec2 world);
    void putItemOnCar(int c, int j);

    // One decoration per category; category 4 (the wheels) has a second sprite at index 8.
    std::array<engine::Sprite*, 9> carItems{};
    engine::Sprite* categoryPanel = nullptr;
    std::array<engine::Sprite*, 8> categoryButtons{};
    engine::Sprite* itemPanel = nullptr;
    engine::Sprite* pageArrowDown = nullptr;
    engine::Sprite* pageArrowUp = nullptr;
    std::array<std::vector<engine::Sprite*>, 8> itemThumbs;
    std::int32_t selectedCategory = 0;
    std::array<std::int32_t, 8> categoryDone{};
    // Pulses started by choices once the level is done, and the two tags they take in turn.
    int laterPulses = 0;
    static constexpr int kPulseTagEven = 8101;
    static constexpr int kPulseTagOdd = 8102;
};
