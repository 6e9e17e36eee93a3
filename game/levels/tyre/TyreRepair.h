/*
 * Declares a LevelFrame level that supplies its own spec and content through overrides.
 */
#pragma once
#include "engine/node/scene.h"
#include "toolkit/level_frame.h"

// The tyre repair level.
class TyreRepair : public LevelFrame {
public:
    static engine::Ref<engine::Scene> createScene();

protected:
    Spec spec() const override;
    void buildContent() override;
};
