#pragma once
// An audio engine that plays nothing and traces every call, keeping the state a test can read.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/audio/audio_engine.h"
#include "hosts/common/json_line.h"

namespace headless {

class RecordingAudio : public engine::AudioEngine {
public:
    using Tracer = std::function<void(const common::JsonLine&)>;
    explicit RecordingAudio(Tracer tracer) : trace_(std::move(tracer)) {}

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }

    std::uint32_t playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(std::uint32_t id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    // The music file playing now (empty when stopped).
    const std::string& music() const { return music_; }
    // Looping effects not stopped yet (one-shot effects count as finished at once).
    const std::set<std::uint32_t>& loopingEffects() const { return looping_; }

private:
    Tracer trace_;
    std::string music_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::uint32_t lastId_ = 0;
    std::set<std::uint32_t> looping_;
};

} // namespace headless
