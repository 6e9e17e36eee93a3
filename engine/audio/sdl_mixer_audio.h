#pragma once
// The desktop's audio: SDL_mixer with one music stream and a pool of effect channels.
// With no sound card it falls back to SDL's "dummy" driver, so the game runs silently.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_engine.h"

struct Mix_Chunk;
struct _Mix_Music; // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name for Mix_Music

namespace engine {

class SdlMixerAudioEngine : public AudioEngine {
public:
    // Null only when not even the dummy driver can be opened.
    static std::unique_ptr<SdlMixerAudioEngine> create();
    ~SdlMixerAudioEngine() override;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }

    // Pitch is accepted but not applied: the mixer cannot resample per channel.
    std::uint32_t playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                             float gain = 1.0f) override;
    void stopEffect(std::uint32_t id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    bool isEffectPlaying(std::uint32_t id) const;
    bool isMusicPlaying() const;
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string driverName() const;

    void releaseIdleEffects() override;

private:
    SdlMixerAudioEngine() = default;
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(std::uint32_t id) const;
    void applyVolume(int channel);

    struct Channel {
        std::uint32_t id = 0; // the effect last started on this channel
        float gain = 1;
    };
    std::vector<Channel> channels_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    _Mix_Music* music_ = nullptr;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    std::uint32_t lastId_ = 0;
};

} // namespace engine
