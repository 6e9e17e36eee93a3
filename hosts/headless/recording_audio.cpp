/*
 * Imitates an audio engine without sound: each call first updates the remembered state, then sends
 * one line to the tracer. A tracer that looks at the state therefore sees the new values.
 */
#include "hosts/headless/recording_audio.h"

namespace headless {

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    trace_(common::JsonLine("audio").str("op", "music").str("file", file).boolean("loop", loop));
}

void RecordingAudio::stopBackgroundMusic() {
    music_.clear();
    trace_(common::JsonLine("audio").str("op", "stopMusic"));
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    trace_(common::JsonLine("audio").str("op", "musicVolume").numFloat("volume", volume));
}

std::uint32_t RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                         float gain) {
    // Ids are never 0, also after wrapping round.
    if (++lastId_ == 0)
        ++lastId_;
    // Only loops with a file name are remembered until stopped. A one-shot or an unnamed effect
    // still gets an id and a trace line, so the returned id alone does not show that something is
    // looping.
    if (loop && !file.empty())
        looping_.insert(lastId_);
    trace_(common::JsonLine("audio")
               .str("op", "effect")
               .str("file", file)
               .integer("id", lastId_)
               .boolean("loop", loop)
               .numFloat("pitch", pitch)
               .numFloat("pan", pan)
               .numFloat("gain", gain));
    return lastId_;
}

// An id that is not in the set, such as that of a one-shot, erases nothing but is still traced.
void RecordingAudio::stopEffect(std::uint32_t id) {
    looping_.erase(id);
    trace_(common::JsonLine("audio").str("op", "stop").integer("id", id));
}

void RecordingAudio::stopAllEffects() {
    looping_.clear();
    trace_(common::JsonLine("audio").str("op", "stopAll"));
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    trace_(common::JsonLine("audio").str("op", "effectsVolume").numFloat("volume", volume));
}

} // namespace headless
