/*
 * Starts the game and stops or resumes its clock. Launch measures the window, opens the view,
 * picks the design resolution, resets the stored banner scale, starts the music and the ads, and
 * last gives the director its first scene. The background and foreground hooks touch nothing but
 * the director's animation.
 */
#include "app/game_app.h"

#include "app/globals.h"
#include "bridge/ad_network.h"
#include "bridge/native_bridge.h"
#include "bridge/settings_keys.h"
#include "engine/director/director.h"
#include "menus/main_screen.h"

namespace {
// Replacing the application object takes this from 1 to 0 and back to 1, because the old object is
// destroyed before the new one is built.
int liveGameApps = 0;
}

GameApp::GameApp() {
    ++liveGameApps;
}
GameApp::~GameApp() {
    --liveGameApps;
}
int GameApp::liveCount() {
    return liveGameApps;
}

void GameApp::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisampling = 0;
    setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    auto& director = engine::Director::instance();
    // The banner scale compares against the window's own height, so take it before the design size.
    CurscreenSize = director.windowSizeInPixels();
    if (!director.hasView())
        director.createView("DedodUdid");
    director.setAnimationInterval(1.0 / 60.0);

    // A square window counts as portrait.
    const bool landscape = CurscreenSize.width > CurscreenSize.height;
    // A 1920 by 1080 window gets 1024 by 768; a 1080 by 1920 one gets 768 by 1024.
    director.setDesignResolution(landscape ? engine::Size{1024, 768} : engine::Size{768, 1024});
    isIphone5 = true;
    // GameAdsScaleSet does nothing when the stored scale equals the new one, so a value left from
    // an earlier run could keep this run's scene unscaled. It has to be reset before the ads
    // start.
    NativeBridge::SetUserDefaultFloat(settings_keys::kAdScale.name, 1.0f);

    director.audio().setBackgroundMusicVolume(0.1f);
    director.audio().playBackgroundMusic("Cargamesound.mp3", true);

    AdNetwork* ads = AdNetwork::getInstance();
    ads->initAdkit();
    ads->loadAdkit();

    if (auto scene = MainScreen::createScene())
        director.runWithScene(scene);
    director.setDisplayStats(false);
    return true;
}

// The music keeps playing in the background; only game time stops.
void GameApp::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
}

void GameApp::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
}
