/*
 * Shows the level pictures on a sideways strip and turns touches into a drag, a snap or a choice
 * of level. init() fills the strip from the level table, and the listeners follow 0.1 s later.
 * update() rescales the tiles by their distance from the centre, and onTouchEnded() reads that
 * scale to tell whether a tapped tile is the centred one. The home button's opacity doubles as the
 * input lock: 255 is open, 254 means that a scene change is under way.
 */
#include "menus/level_screen.h"

#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "menus/main_screen.h"
#include "toolkit/finished_jobs.h"
#include "toolkit/level_table.h"
#include "toolkit/loading_screen.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

engine::Ref<engine::Scene> LevelScreen::createScene() {
    return sceneHolding(create());
}

engine::Ref<LevelScreen> LevelScreen::create() {
    return engine::makeRef<LevelScreen>();
}

bool LevelScreen::init() {
    if (!Layer::init())
        return false;
    isComeFromLevel = true; // the next loading scene asks for an interstitial
    logScreenEvent("LevelScreen", "LId6");

    const engine::Size win = winSize();
    wideOffset = applyWideScreenLayout(this);
    AddBlackPartAtBottom(this);
    background = createSprite(this, "LS_BG.png", winCenter(), 0, 1.0f, 1.0f);
    homeButton = createSprite(this, "home.png", {70 - wideOffset, win.height - 60}, 0, 1.0f, 1.0f);
    if (isIphone5 && background)
        background->setScaleX(1.27f);

    engine::Ref<engine::Layer> carrier = engine::Layer::create();
    if (!carrier)
        return false;
    addChild(carrier);
    // A plain pointer is enough here, since the layer is now a child of this one.
    strip = carrier.get();
    // The level played last (level 0 after the title screen) starts centred.
    strip->setPosition(-win.width * 0.5f * static_cast<float>(whichLevel), 0);
    for (const LevelRow& level : levelTable()) {
        // Tiles stand half a screen apart. With a width of 1024, level 2 sits at x 1536 on the
        // strip; the strip's start at -1024 brings it to 512, the centre.
        const engine::Vec2 at{win.width * 0.5f * static_cast<float>(level.index + 1), win.height * 0.5f};
        if (engine::Sprite* tile = createSprite(strip, level.tilePicture, at, 0, 1.0f, 1.0f)) {
            // A tile's place in this list is used as its level number by chooseTile() and
            // snapStrip(), so the table's rows have to arrive in index order.
            tiles.emplace_back(tile);
            if (isJobFinished(level.index))
                addFinishedStar(tile);
        }
    }
    dragging = false;

    scheduleOnce([this] { setTouchRegister(); }, 0.1f, "setTouchRegister");
    scheduleUpdate();
    return true;
}

void LevelScreen::addFinishedStar(engine::Sprite* tile) {
    // A sticker on the tile's top right corner: it scales and scrolls with the tile, and a tap
    // on it is a tap on the tile.
    const engine::Size size = tile->contentSize();
    createSprite(tile, "LS_Star.png", {size.width - 40, size.height - 36}, 1, 1.0f, 1.0f);
}

void LevelScreen::setTouchRegister() {
    listeners.listen(this, {.began = [this](const engine::Touch& t) { return onTouchBegan(t); },
                            .moved = [this](const engine::Touch& t) { onTouchMoved(t); },
                            .ended = [this](const engine::Touch& t) { onTouchEnded(t); },
                            .keyReleased = [this](engine::KeyCode key) { onKeyReleased(key); }});
    engine::Director::instance().eventDispatcher().setEnabled(
        true); // the title screen's play button leaves it off
}

// Goes through world space because the tile's position is relative to the strip, which moves under
// the finger.
engine::Vec2 LevelScreen::tilePosition(const engine::Sprite* tile) const {
    return convertToNodeSpace(strip->convertToWorldSpace(tile->position()));
}

void LevelScreen::update(float /*dt*/) {
    // Full size at the centre, smaller with the distance from it.
    const engine::Vec2 centre = winCenter();
    for (const auto& tile : tiles) {
        // At the centre the scale is 1; at 512 points away it is 1 - 0.256 = 0.744.
        const double d = tilePosition(tile).distance(centre);
        tile->setScale(static_cast<float>(1.0 - 0.0005 * d));
    }
}

bool LevelScreen::onTouchBegan(const engine::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location);
    // Starts above the tap limit of 20, so a touch that is turned away below cannot count as a tap
    // when it ends.
    moved = 100;
    if (!homeButton || homeButton->opacity() != 255)
        return true;

    const bool snapping = strip->numberOfRunningActions() > 0;
    if (homeButton->boundingBox().contains(touchPoint)) {
        TapButton();
        // One step below opaque looks the same but fails the tests for 255, which locks out tiles,
        // dragging and the Back key until the scene is replaced.
        homeButton->setOpacity(254);
        homeButton->runAction(
            sequence({scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.0f),
                      call([] { engine::Director::instance().replaceScene(MainScreen::createScene()); })}));
    } else if (!snapping && !dragging) {
        dragging = true;
        // Keeps the grabbed point under the finger. With the strip at -512 and a touch at 600 the
        // offset is -1112, so moving to 500 puts the strip at -612.
        dragOffset = strip->position() - touchPoint;
    }
    // While the strip is still snapping a new touch neither drags nor taps.
    if (!snapping)
        moved = 0;
    touchStart = touchPoint;
    return true;
}

void LevelScreen::onTouchMoved(const engine::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location);
    if (dragging)
        strip->setPositionX(dragOffset.x + touchPoint.x);
    // Holds the farthest distance reached, so a finger that wanders off and returns to its start
    // is still a drag and not a tap.
    moved = std::max(moved, touchStart.distance(touchPoint));
}

void LevelScreen::onTouchEnded(const engine::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location);
    // Once a tile (or home) has been chosen no further input counts, even a second finger's.
    if (moved < 20 && homeButton && homeButton->opacity() == 255) {
        // A tile's bounding box is in the strip's space, so the touch has to be converted before
        // the test.
        const engine::Vec2 onStrip = strip->convertToNodeSpace(convertToWorldSpace(touchPoint));
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            // By the formula in update(), a scale of 0.95 is reached about 100 points from the
            // centre; tiles farther out ignore the tap.
            if (tiles[i]->boundingBox().contains(onStrip) && tiles[i]->scaleX() >= 0.95f) {
                chooseTile(i);
                break;
            }
        }
    }
    if (dragging) {
        dragging = false;
        snapStrip();
    }
}

// Expects a valid tile index and an open lock. The level number is stored globally, where the
// loading step below reads it and init() finds it when this screen is built again.
void LevelScreen::chooseTile(std::size_t index) {
    TapItem();
    homeButton->setOpacity(254);
    whichLevel = static_cast<int>(index);
    setParticle(this, winCenter(), false);
    // The per-frame scaling hides these; they time the 0.4 s before the loading scene.
    tiles[index]->runAction(sequence({scaleTo(0.2f, 0.5f), scaleTo(0.2f, 0.5f), call([] {
                                          engine::Director::instance().replaceScene(
                                              LoadingScreen::createScene(sceneNumberOf(whichLevel), true));
                                      })}));
}

void LevelScreen::snapStrip() {
    const float centreX = winSize().width * 0.5f;
    // A tile must be nearer than 1000 points to be picked; if none is, index stays 0 and the strip
    // returns to the first level.
    float best = 1000;
    std::size_t index = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const float d = std::fabs(tilePosition(tiles[i]).x - centreX);
        if (d < best) { // ties go to the lower index
            best = d;
            index = i;
        }
    }
    // The same formula as the start position in init(). During these 0.2 s onTouchBegan() sees the
    // running action and accepts neither a drag nor a tap on a tile.
    strip->runAction(moveTo(0.2f, {-winSize().width * 0.5f * static_cast<float>(index), 0}));
}

void LevelScreen::onKeyReleased(engine::KeyCode key) {
    // The opacity test keeps a second Back press, or one after a level was chosen, from replacing
    // the scene again.
    if (key != engine::KeyCode::Back || !homeButton || homeButton->opacity() != 255)
        return;
    homeButton->setOpacity(254);
    engine::Director::instance().replaceScene(MainScreen::createScene());
}
