#include "menus/MainScreen.h"

// Placeholder until the title screen lands.
engine::Ref<engine::Scene> MainScreen::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = engine::makeRef<MainScreen>()) scene->addChild(layer);
    return scene;
}

bool MainScreen::init() { return Layer::init(); }
