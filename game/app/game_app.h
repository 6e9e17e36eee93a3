#pragma once
#include "engine/app/application.h"

// The application object the platform starts; it adds no fields of its own.
class GameApp : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
