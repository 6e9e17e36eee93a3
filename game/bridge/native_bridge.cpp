#include "bridge/native_bridge.h"

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"

namespace {

engine::SettingsStore& store() {
    return engine::Director::instance().settings();
}

} // namespace

NativeBridge* NativeBridge::getInstance() {
    static NativeBridge instance;
    return &instance;
}

void NativeBridge::SetUserDefaultBool(const std::string& key, bool value) {
    store().setBool(key, value);
    store().flush();
}

void NativeBridge::SetUserDefaultFloat(const std::string& key, float value) {
    store().setFloat(key, value);
    store().flush();
}

void NativeBridge::GameAdsScaleSet(float scale, int code) {
    const float current = store().getFloat("AdScale", 0.0f);
    engine::log("Cur View Scale %f", static_cast<double>(current));
    if (current == scale)
        return;

    SetUserDefaultFloat("AdScale", scale);
    engine::log("set View Scale %f = %d", static_cast<double>(scale), code);
    resetGameAdsScale();
}

void NativeBridge::resetGameAdsScale() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene)
        return; // the stored value takes effect with the next scale change
    // Full height when the key was never written, never a squashed scene.
    const float scaleY = store().getFloat("AdScale", 1.0f);
    scene->runAction(engine::actions::scaleTo(1.0f, 1.0f, scaleY));
}

void NativeBridge::SoundOff() {
    auto& audio = engine::Director::instance().audio();
    audio.setBackgroundMusicVolume(0.0f);
    audio.setEffectsVolume(0.0f);
}

void NativeBridge::SoundOn() {
    if (sound != 1)
        return; // the player switched sound off on the title screen
    auto& audio = engine::Director::instance().audio();
    audio.setBackgroundMusicVolume(0.1f);
    audio.setEffectsVolume(1.0f);
}
