#pragma once
#include <string>

// Wraps the settings store, keeps the running scene's vertical scale in step with the banner
// scale, and switches the sound around full-screen ads. It holds no state: one instance, made on
// first use, lives to the end of the process.
class NativeBridge {
public:
    static NativeBridge* getInstance();

    static void SetUserDefaultBool(const std::string& key, bool value);
    static void SetUserDefaultFloat(const std::string& key, float value);

    void GameAdsScaleSet(float scale, int code);
    void resetGameAdsScale();
    void SoundOff();
    void SoundOn();

private:
    NativeBridge() = default;
};
