#pragma once
// Background music and sound effects. Effect ids are never 0; stopping an unknown or finished id
// is harmless; a missing or empty file name plays nothing but still returns an id.
#include <cstdint>
#include <string>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;

    virtual std::uint32_t playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                     float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(std::uint32_t id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
    // A new scene has come in: effects loaded for earlier ones and not playing may be let go
    // (loaded again when next played).
    virtual void releaseIdleEffects() {}
};

// Plays nothing; hands out ids and remembers volumes. The director's default.
class SilentAudioEngine : public AudioEngine {
public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void setBackgroundMusicVolume(float v) override { music_ = v; }
    float backgroundMusicVolume() const override { return music_; }
    std::uint32_t playEffect(const std::string&, bool, float, float, float) override { return ++lastId_; }
    void stopEffect(std::uint32_t) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float v) override { effects_ = v; }
    float effectsVolume() const override { return effects_; }

private:
    float music_ = 1.0f;
    float effects_ = 1.0f;
    std::uint32_t lastId_ = 0;
};

} // namespace engine
