#pragma once
#include "engine/app/application.h"

// The application object the platform starts; it adds no fields of its own.
class GameApp : public engine::Application {
public:
    GameApp();
    ~GameApp() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // How many GameApp objects are alive (the start-up hook keeps it at one).
    static int liveCount();
};
