#pragma once
#include "engine/node/layer.h"
#include "engine/node/scene.h"

// The 4 s transition scene through which levels are entered and left; where a number leads is
// the level table's (toolkit/level_table.h).
class LoadingScreen : public engine::Layer {
public:
    static engine::Ref<engine::Scene> createScene(int sceneNumber, bool flag);
    bool init() override;

    int sceneNumber = 0;
    bool secondFlag = false;

private:
    void removeLoadingScreen();
    // The scene a number routes to, or null for "none".
    static engine::Ref<engine::Scene> sceneFor(int sceneNumber);
    // Has the target scene's pictures loaded during the frames this scene is on screen.
    void prefetchPictures();
    void adStep();
    void routingStep();
};
