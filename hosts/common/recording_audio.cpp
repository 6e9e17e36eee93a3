/*
 * Keeps audio state, forwards to a real engine if there is one, and then traces each play, stop
 * and volume call. The game only sees ids counted in lastId_; innerIds_ translates them to the
 * real engine's ids when an effect is stopped. looping_ is kept with or without a real engine, and
 * also protects loops from being dropped from innerIds_.
 */
#include "hosts/common/recording_audio.h"

#include <iterator>

namespace {
// How many one-shot effects keep their real id: enough for any the game still stops.
constexpr std::size_t kRememberedEffects = 256;
} // namespace

namespace common {

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    if (inner_)
        inner_->playBackgroundMusic(file, loop);
    trace_(JsonLine("audio").str("op", "music").str("file", file).boolean("loop", loop));
}

void RecordingAudio::stopBackgroundMusic() {
    music_.clear();
    if (inner_)
        inner_->stopBackgroundMusic();
    trace_(JsonLine("audio").str("op", "stopMusic"));
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    if (inner_)
        inner_->setBackgroundMusicVolume(volume);
    trace_(JsonLine("audio").str("op", "musicVolume").numFloat("volume", volume));
}

std::uint32_t RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                         float gain) {
    // Ids are never 0, also after wrapping round.
    if (++lastId_ == 0)
        ++lastId_;
    // An effect with an empty file name is not counted as looping.
    if (loop && !file.empty())
        looping_.insert(lastId_);
    if (inner_) {
        // The map is trimmed after each insert. With 2 loops running the limit is 258, so a 259th
        // entry drops the oldest one-shot, stepping over loops.
        innerIds_[lastId_] = inner_->playEffect(file, loop, pitch, pan, gain);
        // Ours grow, so the oldest come first; loops are kept until stopped.
        for (auto it = innerIds_.begin();
             innerIds_.size() > kRememberedEffects + looping_.size() && it != innerIds_.end();)
            it = looping_.count(it->first) ? std::next(it) : innerIds_.erase(it);
    }
    trace_(JsonLine("audio")
               .str("op", "effect")
               .str("file", file)
               .integer("id", lastId_)
               .boolean("loop", loop)
               .numFloat("pitch", pitch)
               .numFloat("pan", pan)
               .numFloat("gain", gain));
    return lastId_;
}

void RecordingAudio::stopEffect(std::uint32_t id) {
    looping_.erase(id);
    // Entries exist only when there is a real engine, so inner_ is not null in this branch. An id
    // already dropped is not forwarded but is still traced.
    if (auto it = innerIds_.find(id); it != innerIds_.end()) {
        inner_->stopEffect(it->second);
        innerIds_.erase(it);
    }
    trace_(JsonLine("audio").str("op", "stop").integer("id", id));
}

void RecordingAudio::stopAllEffects() {
    // lastId_ is not reset, so later effects carry on from the last id instead of reusing those
    // just stopped.
    looping_.clear();
    innerIds_.clear();
    if (inner_)
        inner_->stopAllEffects();
    trace_(JsonLine("audio").str("op", "stopAll"));
}

void RecordingAudio::setEffectsVolume(float volume) {
    // Stored here so effectsVolume() answers without a real engine.
    effectsVolume_ = volume;
    if (inner_)
        inner_->setEffectsVolume(volume);
    trace_(JsonLine("audio").str("op", "effectsVolume").numFloat("volume", volume));
}

} // namespace common
