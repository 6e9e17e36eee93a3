/*
 * Wraps one layer in a scene; the layer returns a default spec and adds no content.
 */
#include "levels/tyre/TyreRepair.h"

// Placeholder until the tyre level lands.
engine::Ref<engine::Scene> TyreRepair::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = engine::makeRef<TyreRepair>()) scene->addChild(layer);
    return scene;
}

LevelFrame::Spec TyreRepair::spec() const { return {}; }

void TyreRepair::buildContent() {}
