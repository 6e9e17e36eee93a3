/*
 * Writes settings and turns the stored banner scale into an animation of the running scene. A new
 * scale goes from GameAdsScaleSet into the store, and resetGameAdsScale reads it back from there,
 * so the store is the only link between the two. The sound switches act directly on the director's
 * audio.
 */
#include "bridge/native_bridge.h"

#include "app/globals.h"
#include "bridge/settings_keys.h"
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
    flushAfterWriting(key);
}

void NativeBridge::SetUserDefaultFloat(const std::string& key, float value) {
    store().setFloat(key, value);
    flushAfterWriting(key);
}

void NativeBridge::GameAdsScaleSet(float scale, int code) {
    // The fallback is 0.0 rather than the key's usual 1.0: otherwise a first request for 1.0 would
    // look already applied and never be written.
    const float current = settings_keys::kAdScale.read(0.0f);
    engine::log("Cur View Scale %f", static_cast<double>(current));
    if (current == scale)
        return;

    // Must come before resetGameAdsScale, which takes its target from the store and not from an
    // argument.
    SetUserDefaultFloat(settings_keys::kAdScale.name, scale);
    engine::log("set View Scale %f = %d", static_cast<double>(scale), code);
    resetGameAdsScale();
}

void NativeBridge::resetGameAdsScale() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene)
        return; // the stored value takes effect with the next scale change
    // Full height when the key was never written, never a squashed scene.
    const float scaleY = settings_keys::kAdScale.read();
    // Only the height changes, over one second; the width stays at 1.0.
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
