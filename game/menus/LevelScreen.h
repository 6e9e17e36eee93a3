/*
 * Declares a layer with a scene factory, an object factory and init.
 */
#pragma once
#include "engine/node/layer.h"
#include "engine/node/scene.h"

// Level select.
class LevelScreen : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    static engine::Ref<LevelScreen> create();
    bool init() override;
};
