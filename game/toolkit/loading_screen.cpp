#include "toolkit/loading_screen.h"

#include "app/globals.h"
#include "bridge/ad_network.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "levels/body/car_repair_level3.h"
#include "levels/car_engine/engine_view.h"
#include "levels/makeover/car_makeover.h"
#include "levels/tyre/tyre_repair.h"
#include "levels/wash/car_wash_level2.h"
#include "menus/level_screen.h"
#include "menus/main_screen.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

engine::Ref<engine::Scene> LoadingScreen::createScene(int sceneNumber, bool flag) {
    engine::Ref<LoadingScreen> layer = engine::makeRef<LoadingScreen>();
    if (layer) {
        layer->sceneNumber = sceneNumber;
        layer->secondFlag = flag;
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
    // The pictures of each area of the pack, as the asset build lists them.
    const char* area = nullptr;
    switch (sceneNumber) {
    case 0:
    case 10:
        area = "menus";
        break;
    case 1:
        area = "tyre";
        break;
    case 2:
        area = "body";
        break;
    case 3:
        area = "engine";
        break;
    case 4:
        area = "wash";
        break;
    case 5:
        area = "makeover";
        break;
    default:
        return;
    }
    // Four seconds on screen are 240 frames: the coming scene's pictures load one a frame.
    engine::TextureCache& cache = engine::Director::instance().textureCache();
    cache.prefetchListed("pictures-common.txt");
    cache.prefetchListed(std::string("pictures-") + area + ".txt");
}

void LoadingScreen::adStep() {
    // One interstitial per visit of level select: on the way into the chosen level.
    if (!isComeFromLevel)
        return;
    isComeFromLevel = false;
    AdNetwork::getInstance()->showAdMobFullAd();
}

void LoadingScreen::removeLoadingScreen() {
    runAction(sequence({delay(1.0f), call([this] { routingStep(); })}));
}

void LoadingScreen::routingStep() {
    engine::Ref<engine::Scene> target = sceneFor(sceneNumber);
    if (!target) {
        engine::log("LoadingScreen: scene number %d leads nowhere", sceneNumber);
        return;
    }
    engine::Director::instance().replaceScene(target);
}

engine::Ref<engine::Scene> LoadingScreen::sceneFor(int sceneNumber) {
    switch (sceneNumber) {
    case 0:
        return MainScreen::createScene();
    case 1:
        return TyreRepair::createScene();
    // Each level's entry goes here as it lands:
    case 2:
        return CarRepairLevel3::createScene();
    case 3:
        return EngineView::createScene();
    case 4:
        return CarWashLevel2::createScene();
    case 5:
        return Car_Makeover::createScene();
    case 10:
        return LevelScreen::createScene();
    default:
        return nullptr;
    }
}
