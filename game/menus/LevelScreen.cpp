/*
 * Wraps a bare layer in a new scene; a layer that could not be made leaves the scene empty.
 */
#include "menus/LevelScreen.h"

// Placeholder until level select lands.
engine::Ref<engine::Scene> LevelScreen::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

engine::Ref<LevelScreen> LevelScreen::create() { return engine::makeRef<LevelScreen>(); }

bool LevelScreen::init() { return Layer::init(); }
