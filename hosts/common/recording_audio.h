#pragma once
// An audio engine that traces every call and keeps the state a test can read. Alone it plays
// nothing (the headless host); given a real engine it plays through it (a window writing its
// trace), handing the game effect ids of its own so both traces read the same.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio_engine.h"
#include "hosts/common/json_line.h"

namespace common {

class RecordingAudio : public engine::AudioEngine {
public:
    using Tracer = std::function<void(const JsonLine&)>;
    explicit RecordingAudio(Tracer tracer, std::unique_ptr<engine::AudioEngine> inner = nullptr)
        : trace_(std::move(tracer)), inner_(std::move(inner)) {}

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
    std::unique_ptr<engine::AudioEngine> inner_;
    std::string music_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::uint32_t lastId_ = 0;
    std::set<std::uint32_t> looping_;
    std::map<std::uint32_t, std::uint32_t> innerIds_; // ours -> the real engine's, recent ones
};

} // namespace common
