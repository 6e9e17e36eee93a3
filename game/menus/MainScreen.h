/*
 * Declares a title layer with a scene factory and init.
 */
#pragma once
#include "engine/node/layer.h"
#include "engine/node/scene.h"

// The title screen.
class MainScreen : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene();
    bool init() override;
};
