/*
 * Holds a picture on screen for about four seconds, then replaces it with the scene its number
 * leads to. createScene stores the number and starts the prefetch, while init only draws and sets
 * the clock. The ad step comes after one second, removeLoadingScreen after three, and routingStep
 * one second after that.
 */
#include "toolkit/loading_screen.h"

#include "app/globals.h"
#include "bridge/ad_network.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "toolkit/level_table.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

engine::Ref<engine::Scene> LoadingScreen::createScene(int sceneNumber, bool flag) {
    engine::Ref<LoadingScreen> layer = engine::makeRef<LoadingScreen>();
    if (layer) {
        layer->sceneNumber = sceneNumber;
        layer->secondFlag = flag;
        // Has to follow the assignment above: with the default number 0 it would look up the title
        // screen's pictures.
        layer->prefetchPictures();
    }
    return sceneHolding(layer);
}

bool LoadingScreen::init() {
    if (!Layer::init())
        return false;
    applyWideScreenLayout(this);
    AddBlackPartAtBottom(this);
    // 1.25 undoes the layer's 0.8 across the width, so the picture fills the screen.
    if (engine::Sprite* picture = createSprite(this, "LoadingBG.png", winCenter(), 0, 1.0f, 1.0f))
        picture->setScaleX(isIphone5 ? 1.25f : 1.0f);
    createSprite(this, "LoadingIcon.png", winCenter(), 0, 1.0f, 1.0f);

    runAction(sequence({delay(1.0f), call([this] { adStep(); })}));
    scheduleOnce([this] { removeLoadingScreen(); }, 3.0f, "removeLoadingScreen");
    return true;
}

void LoadingScreen::prefetchPictures() {
    const std::optional<SceneRoute> route = routeFor(sceneNumber);
    if (!route)
        return;
    // Four seconds on screen are 240 frames: the coming scene's pictures load one a frame.
    engine::TextureCache& cache = engine::Director::instance().textureCache();
    cache.prefetchListed("pictures-common.txt");
    cache.prefetchListed(preloadList(route->area));
}

void LoadingScreen::adStep() {
    // One interstitial per visit of level select: on the way into the chosen level.
    if (!isComeFromLevel)
        return;
    // Cleared as the ad is requested, so later loading screens skip it until the flag is set
    // again.
    isComeFromLevel = false;
    AdNetwork::getInstance()->showAdMobFullAd();
}

void LoadingScreen::removeLoadingScreen() {
    runAction(sequence({delay(1.0f), call([this] { routingStep(); })}));
}

void LoadingScreen::routingStep() {
    engine::Ref<engine::Scene> target = sceneFor(sceneNumber);
    // Nothing schedules another attempt, so with no target the loading screen simply stays on
    // stage.
    if (!target) {
        engine::log("LoadingScreen: scene number %d leads nowhere", sceneNumber);
        return;
    }
    engine::Director::instance().replaceScene(target);
}

// Null covers both a number without a route and a factory that returned no scene; routingStep
// treats them alike.
engine::Ref<engine::Scene> LoadingScreen::sceneFor(int sceneNumber) {
    const std::optional<SceneRoute> route = routeFor(sceneNumber);
    return route ? route->create() : nullptr;
}
