#include "levels/makeover/car_makeover.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

// Thumbnails per category; categories 5 and 6 have one item fewer.
constexpr std::array<int, 8> kItemCounts{9, 9, 9, 9, 9, 8, 8, 9};
constexpr engine::Color3 kWhite{255, 255, 255};
constexpr engine::Color3 kChosen{150, 150, 150};

std::string useItemPicture(int category, int item) {
    char name[40];
    std::snprintf(name, sizeof name, "CV_UseItem_%d_%d.png", category + 1, item + 1);
    return name;
}

std::string thumbPicture(int category, int item) {
    char name[40];
    std::snprintf(name, sizeof name, "CV_Thumb_%d_%d.png", category + 1, item + 1);
    return name;
}

bool isWhite(const engine::Node* node) {
    return node->color().r == 255;
}

} // namespace

engine::Ref<engine::Scene> Car_Makeover::createScene() {
    return sceneHolding(engine::makeRef<Car_Makeover>());
}

Car_Makeover::Face Car_Makeover::face() const {
    Face f;
    f.frame = frameFace();
    std::copy(carItems.begin(), carItems.end(), f.carItems.begin());
    f.bar = categoryPanel;
    std::copy(categoryButtons.begin(), categoryButtons.end(), f.buttons.begin());
    f.panel = itemPanel;
    f.arrowDown = pageArrowDown;
    f.arrowUp = pageArrowUp;
    for (std::size_t c = 0; c < f.thumbs.size(); ++c)
        f.thumbs[c].assign(itemThumbs[c].begin(), itemThumbs[c].end());
    return f;
}

LevelFrame::Values Car_Makeover::frameValues() const {
    Values s = valuesFromTable();
    s.background = "CM_BG.png";
    s.nextParked = true;
    s.nextGoesToLevelSelect = true;
    return s;
}

void Car_Makeover::buildContent() {
    createCarItems();
    createPanel();
    createSubPanel();
    // The frame adds the setting and next buttons after this; the panel shows category 0.
    selectedCategory = 0;
    setPanel();
}

void Car_Makeover::createCarItems() {
    // Kept 50 higher, as the car was first laid out, and placed 50 lower.
    constexpr std::array<engine::Vec2, 9> kRaised{{{568.34f, 361.06f},
                                                   {568.34f, 362.39f},
                                                   {566.08f, 361.39f},
                                                   {424.11f, 398.3f},
                                                   {320.45f, 236.05f},
                                                   {575.1f, 303.88f},
                                                   {567.21f, 307.86f},
                                                   {968.34f, 252.01f},
                                                   {845.52f, 234.72f}}};
    for (int i = 0; i < 9; ++i) {
        const int category = i < 8 ? i : 4; // the second wheel shows the wheel category too
        const engine::Vec2 at = kRaised[i] - engine::Vec2{0, 50};
        carItems[i] = createSprite(this, useItemPicture(category, 0), at, 2, 1.0f, 1.0f);
    }
    // The body is drawn under every decoration; the two decal categories start empty.
    carItems[2]->setLocalZOrder(1);
    carItems[5]->setOpacity(0);
    carItems[6]->setOpacity(0);
}

void Car_Makeover::createPanel() {
    const engine::Size win = winSize();
    const double w = wideOffset;
    const engine::Vec2 barAt{static_cast<float>(win.width / 2 + 75 - w / 1.732),
                             static_cast<float>(win.height - 170 + w / 1.3)};
    categoryPanel = createSprite(this, "Panel.png", barAt, 5, 1.0f, 1.3f);
    categoryPanel->setRotation(90); // lies across the top of the screen

    const float middle = categoryPanel->contentSize().width / 2;
    for (int c = 0; c < 8; ++c) {
        engine::Sprite* button =
            createSprite(categoryPanel, "Panel_Button.png", {middle, 62.0f + 77.0f * c}, 1, 0.77f, 1.0f);
        button->setRotation(-90);
        categoryButtons[c] = button;

        const engine::Size size = button->contentSize();
        engine::Sprite* picture =
            createSprite(button, thumbPicture(c, 0), {size.width / 2, size.height / 2}, 0, 1.0f, 1.0f);
        const float width = picture->contentSize().width;
        if (width > 0)
            picture->setScale(75 / width);
        else // a missing picture: leave the empty sprite as it is
            engine::log("Car_Makeover: %s has no width, not scaled", picture->pictureFile().c_str());
    }
}

void Car_Makeover::createSubPanel() {
    const engine::Size win = winSize();
    itemPanel = createSprite(this, "CM_Panel.png", {90 - wideOffset, win.height / 2}, 5, 1.0f, 1.0f);
    const engine::Size panel = itemPanel->contentSize();
    pageArrowDown = createSprite(itemPanel, "CM_NextPrev.png", {panel.width / 2, 0}, 0, 1.0f, 1.0f);
    pageArrowUp = createSprite(itemPanel, "CM_NextPrev.png", {panel.width / 2, panel.height}, 0, 1.0f, 1.0f);
    pageArrowUp->setFlippedY(true);

    for (int c = 0; c < 8; ++c) {
        itemThumbs[c].clear();
        for (int j = 0; j < kItemCounts[c]; ++j) {
            const int row = j % 5;
            engine::Sprite* thumb =
                createSprite(itemPanel, thumbPicture(c, j),
                             {panel.width / 2, panel.height - 80 - 112.0f * row}, 0, 1.0f, 1.0f);
            itemThumbs[c].push_back(thumb);
            if (j >= 5)
                thumb->setScale(0); // second page
            else if (j == 0 && c != 5 && c != 6)
                thumb->setColor(kChosen); // the car starts with this one
        }
        categoryDone[c] = 0;
    }
}

void Car_Makeover::setPanel() {
    for (int c = 0; c < 8; ++c) {
        categoryButtons[c]->setColor(kWhite);
        for (engine::Sprite* thumb : itemThumbs[c])
            thumb->setOpacity(0);
    }
    // Pages are left alone: each category comes back on the page it was left on.
    categoryButtons[selectedCategory]->setColor(kChosen);
    for (engine::Sprite* thumb : itemThumbs[selectedCategory])
        thumb->setOpacity(255);
}

void Car_Makeover::levelTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 world = touch.location;
    if (flipPageAt(world))
        return;
    if (chooseCategoryAt(world))
        return;
    chooseItemAt(world);
}

bool Car_Makeover::flipPageAt(engine::Vec2 world) {
    const engine::Vec2 p = itemPanel->convertToNodeSpace(world);
    engine::Sprite* arrow = nullptr;
    if (pageArrowDown->boundingBox().contains(p))
        arrow = pageArrowDown;
    else if (pageArrowUp->boundingBox().contains(p))
        arrow = pageArrowUp;
    if (!arrow)
        return false;

    TapButton();
    arrow->runAction(sequence({scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.0f)}));
    // Two pages only, so either arrow turns to the other one.
    for (engine::Sprite* thumb : itemThumbs[selectedCategory])
        thumb->setScale(thumb->scaleX() == 0 ? 1.0f : 0.0f);
    return true;
}

bool Car_Makeover::chooseCategoryAt(engine::Vec2 world) {
    const engine::Vec2 p = categoryPanel->convertToNodeSpace(world);
    for (int c = 0; c < 8; ++c) {
        if (!categoryButtons[c]->boundingBox().contains(p) || !isWhite(categoryButtons[c]))
            continue;
        TapItem();
        selectedCategory = c;
        setPanel();
        return true;
    }
    return false;
}

bool Car_Makeover::chooseItemAt(engine::Vec2 world) {
    const engine::Vec2 p = itemPanel->convertToNodeSpace(world);
    const std::vector<engine::Sprite*>& thumbs = itemThumbs[selectedCategory];
    for (int j = 0; j < static_cast<int>(thumbs.size()); ++j) {
        engine::Sprite* thumb = thumbs[j];
        // A thumbnail on the other page is shrunk to its centre point, which is also the centre
        // of the shown thumbnail in its row: it must not steal that tap.
        if (thumb->scaleX() == 0 || thumb->opacity() != 255 || !isWhite(thumb))
            continue;
        if (!thumb->boundingBox().contains(p))
            continue;
        putItemOnCar(selectedCategory, j);
        return true;
    }
    return false;
}

void Car_Makeover::putItemOnCar(int c, int j) {
    TapItem();
    for (engine::Sprite* thumb : itemThumbs[c])
        thumb->setColor(kWhite);
    itemThumbs[c][j]->setColor(kChosen);

    engine::Sprite* item = carItems[c];
    setParticle(this, item->position(), false);
    item->setOpacity(255);
    item->setTexture(useItemPicture(c, j));
    if (c == 4)
        carItems[8]->setTexture(useItemPicture(c, j));
    categoryDone[c] = 1;

    for (std::int32_t done : categoryDone)
        if (done != 1)
            return;
    // Every choice from now on celebrates again and adds one more pulse, as the level always has.
    // Pulses on one button all set its scale each frame, and the newest, stepped last, is what
    // shows; the one before it still sets the scale the newest starts from. Older ones change
    // nothing on screen, so the pulse two back is stopped: at most two run, however many choices.
    setParticle(this, item->position(), true);
    jobFinished();
    const int tag = laterPulses++ % 2 == 0 ? kPulseTagEven : kPulseTagOdd;
    settingButton->stopActionByTag(tag);
    engine::Ref<engine::Action> pulse = repeatForever(sequence({scaleTo(0.3f, 0.9f), scaleTo(0.3f, 1.0f)}));
    pulse->setTag(tag);
    settingButton->runAction(pulse);
}
