/*
 * Plays music and effects through SDL_mixer. Entry n of channels_ stands for mixer channel n and
 * records the effect id last started there and its gain, so stopping or querying an id means
 * searching that table and then asking the mixer. Loaded effects are cached in chunks_ by the name
 * the caller gave and stay until releaseIdleEffects() or the destructor frees them. create() opens
 * the device before the engine object exists, and the destructor closes it.
 */
#include "engine/audio/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/director/director.h"

namespace engine {
namespace {

constexpr int kInitialChannels = 16;

// A failed mixer open releases the audio subsystem again, so create() can call this a second time
// and have SDL choose its driver afresh.
bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

int toMixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Mix_SetPanning takes 0..255 per side; pan -1 is all left, +1 all right.
void applyPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the pan is lowered: pan 0.5 gives left 127 (127.5 cut down) and
    // right 255.
    auto left = Uint8(255 * std::min(1.0f, 1.0f - pan));
    auto right = Uint8(255 * std::min(1.0f, 1.0f + pan));
    Mix_SetPanning(channel, left, right);
}

std::string locate(const std::string& file) {
    std::string path = Director::instance().filePaths().locate(file);
    return path.empty() ? file : path;
}

} // namespace

std::unique_ptr<SdlMixerAudioEngine> SdlMixerAudioEngine::create() {
    if (!openDevice()) {
        // Copied before the retry, because SDL keeps its error text in a buffer that the second
        // attempt may overwrite.
        std::string why = SDL_GetError();
        // No sound card (CI, containers): play into SDL's dummy driver instead.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice()) {
            log("audio: no device (%s) and no dummy driver (%s)", why.c_str(), SDL_GetError());
            return nullptr;
        }
        log("audio: no sound device (%s); using the dummy driver", why.c_str());
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    std::unique_ptr<SdlMixerAudioEngine> engine(new (std::nothrow) SdlMixerAudioEngine());
    if (!engine) {
        // With no engine object there is no destructor to run, so the opened device is closed by
        // hand.
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Sized by what the mixer reports, not by what was asked for, so its channel numbers stay
    // valid indexes here.
    engine->channels_.resize(std::size_t(Mix_AllocateChannels(kInitialChannels)));
    return engine;
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    // Playback halts first so that nothing is freed while it still sounds; the device closes only
    // after the music and chunks are gone.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
    }
    for (auto& [file, chunk] : chunks_) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // The old music goes before the new name is looked at, so an empty name or a failed load
    // leaves silence and a null music_.
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
    }
    music_ = nullptr;
    if (file.empty()) {
        return;
    }
    // Loading from a stream makes the mixer pick the decoder from the content, not the file name.
    const std::string path = locate(file);
    SDL_RWops* stream = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
    music_ = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    if (!music_) {
        log("audio: cannot play music %s (%s)", file.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(toMixVolume(musicVolume_));
    // For music the count is total plays, so 1 is once; Mix_PlayChannel counts extra repeats, so
    // there 0 is once.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudioEngine::stopBackgroundMusic() {
    Mix_HaltMusic();
}

void SdlMixerAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(toMixVolume(musicVolume_));
}

bool SdlMixerAudioEngine::isMusicPlaying() const {
    return music_ && Mix_PlayingMusic();
}

Mix_Chunk* SdlMixerAudioEngine::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) {
        return it->second;
    }
    Mix_Chunk* loaded = Mix_LoadWAV(locate(file).c_str());
    // Remembered even when missing, so a bad file is reported once.
    if (!loaded) {
        log("audio: cannot load effect %s (%s)", file.c_str(), Mix_GetError());
    }
    chunks_.emplace(file, loaded);
    return loaded;
}

void SdlMixerAudioEngine::releaseIdleEffects() {
    std::vector<const Mix_Chunk*> playing;
    for (int c = 0; c < int(channels_.size()); ++c) {
        // The mixer still reports a channel's last chunk after it has finished, so only channels
        // that are playing may protect theirs.
        if (Mix_Playing(c) != 0) {
            playing.push_back(Mix_GetChunk(c));
        }
    }
    // Missing files stay remembered (as null), so each is still reported once.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second && std::find(playing.begin(), playing.end(), it->second) == playing.end()) {
            Mix_FreeChunk(it->second);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

std::uint32_t SdlMixerAudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                              float gain) {
    if (++lastId_ == 0) {
        ++lastId_; // ids are never 0, even after wrapping
    }
    const std::uint32_t id = lastId_;
    Mix_Chunk* sound = file.empty() ? nullptr : chunk(file);
    // The id is used up but no channel carries it, so a later stopEffect() on it finds nothing.
    if (!sound) {
        return id;
    }

    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0) { // every channel busy: grow the pool
        // Doubling (16 to 32) leaves sounding channels alone and keeps their numbers.
        channels_.resize(std::size_t(Mix_AllocateChannels(int(channels_.size()) * 2)));
        channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    }
    if (channel < 0 || std::size_t(channel) >= channels_.size()) {
        return id;
    }
    // Replaces the previous owner's id, and must come before applyVolume(), which reads the gain
    // stored here.
    channels_[std::size_t(channel)] = {id, std::clamp(gain, 0.0f, 1.0f)};
    applyVolume(channel);
    applyPan(channel, pan);
    return id;
}

int SdlMixerAudioEngine::channelOf(std::uint32_t id) const {
    // Cleared channels hold id 0, so searching for 0 would match one of them.
    if (id == 0) {
        return -1;
    }
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c].id == id) {
            return int(c);
        }
    }
    return -1;
}

void SdlMixerAudioEngine::applyVolume(int channel) {
    // The two volumes multiply: effects at 0.5 and gain 0.5 make 0.25, which is 32 of the mixer's
    // 128.
    Mix_Volume(channel, toMixVolume(effectsVolume_ * channels_[std::size_t(channel)].gain));
}

bool SdlMixerAudioEngine::isEffectPlaying(std::uint32_t id) const {
    int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioEngine::stopEffect(std::uint32_t id) {
    // A finished effect's channel may since belong to another id: only the owner is halted.
    int channel = channelOf(id);
    if (channel < 0) {
        return;
    }
    Mix_HaltChannel(channel);
    channels_[std::size_t(channel)].id = 0;
}

void SdlMixerAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (auto& c : channels_) {
        c.id = 0;
    }
}

void SdlMixerAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        applyVolume(int(c));
    }
}

std::string SdlMixerAudioEngine::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

} // namespace engine
