/*
 * Plays short sounds through the SDL_mixer engine on a machine that needs no sound card. The
 * fixture writes a WAV file into a temporary folder, makes that folder the Director's asset root
 * and then creates the engine, so tests name files without a path. Sounds run in real time, and
 * the tests sleep for several times the 0.1 s of the file to see what has ended and what still
 * loops.
 */
#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <thread>

#include "engine/audio/sdl_mixer_audio.h"
#include "engine/director/director.h"
#include "engine/render/test_assets.h"

namespace engine::fixtures {
namespace {

// A short mono 16-bit sine, written as a WAV file.
std::string wav(double seconds) {
    // For 0.1 s this gives n = 2205 samples, or 4410 bytes of data.
    const int rate = 22050, n = int(rate * seconds);
    std::string data;
    for (int i = 0; i < n; ++i) {
        const auto s = std::int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate));
        // WAV stores each sample low byte first, whatever the byte order of the machine.
        data += char(s & 0xff);
        data += char((s >> 8) & 0xff);
    }
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The first size counts what follows it: 36 header bytes plus the data, 4446 for 0.1 s. The
    // format fields say plain PCM, one channel, rate * 2 bytes a second, 2 bytes a sample, 16
    // bits.
    return "RIFF" + u32(36 + std::uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(std::uint32_t(data.size())) + data;
}

// Runs without a sound card: a driver that does not exist forces the fallback to "dummy".
class SdlMixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before create(), or the machine's own driver could be opened instead.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        writeFile(dir.file("tap.wav"), wav(0.1));
        writeFile(dir.file("empty.mp3"), "");
        Director::instance().filePaths().setAssetRoots({dir.path()});
        audio = SdlMixerAudioEngine::create();
        ASSERT_TRUE(audio);
    }
    void TearDown() override {
        // The engine goes first, while its driver setting and the sound files are still there.
        audio.reset();
        unsetenv("SDL_AUDIODRIVER");
        // SDL resets a hint to the value of its environment variable, so the variable has to be
        // gone by now.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        Director::instance().filePaths().setAssetRoots({});
    }
    TempDir dir;
    std::unique_ptr<SdlMixerAudioEngine> audio;
};

TEST_F(SdlMixerAudio, FallsBackToTheDummyDriver) {
    EXPECT_EQ(audio->driverName(), "dummy");
}

TEST_F(SdlMixerAudio, IdsAreUniqueAndNeverZeroEvenForFilesThatDoNotPlay) {
    std::set<std::uint32_t> ids;
    // The list mixes a file that plays, an empty name, a missing file, a file without content and
    // the first one again. Five different ids also prove that a repeated file gets a new one.
    for (const char* file : {"tap.wav", "", "missing.mp3", "empty.mp3", "tap.wav"}) {
        LogCapture log;
        const std::uint32_t id = audio->playEffect(file);
        EXPECT_NE(id, 0u) << file;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 5u);
}

TEST_F(SdlMixerAudio, OneShotsEndLoopsGoOnUntilStopped) {
    const std::uint32_t once = audio->playEffect("tap.wav", false);
    const std::uint32_t loop = audio->playEffect("tap.wav", true, 1.0f, -0.5f, 0.5f);
    EXPECT_TRUE(audio->isEffectPlaying(once));
    EXPECT_TRUE(audio->isEffectPlaying(loop));
    // Five times the length of the sound: the one-shot is long over, while the loop has started
    // again several times.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(audio->isEffectPlaying(once));
    EXPECT_TRUE(audio->isEffectPlaying(loop));
    audio->stopEffect(loop);
    EXPECT_FALSE(audio->isEffectPlaying(loop));
}

TEST_F(SdlMixerAudio, StoppingAnUnknownOrFinishedIdLeavesOthersPlaying) {
    const std::uint32_t old = audio->playEffect("tap.wav");
    audio->stopEffect(old);
    // The channel old used is free again and may carry the next effect.
    const std::uint32_t loop = audio->playEffect("tap.wav", true);
    // The id is stale, so it must not reach the new loop even when both were given the same
    // channel. Zero is never handed out, and 123456 was not.
    audio->stopEffect(old);
    audio->stopEffect(0);
    audio->stopEffect(123456);
    EXPECT_TRUE(audio->isEffectPlaying(loop));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(loop));
}

TEST_F(SdlMixerAudio, ManyEffectsAtOnceAllGetAChannel) {
    std::vector<std::uint32_t> ids;
    // SDL_mixer starts with 8 channels, so 40 loops that never end by themselves need more than
    // its default.
    for (int i = 0; i < 40; ++i)
        ids.push_back(audio->playEffect("tap.wav", true));
    for (std::uint32_t id : ids)
        EXPECT_TRUE(audio->isEffectPlaying(id)) << id;
}

TEST_F(SdlMixerAudio, VolumesAndMusic) {
    audio->setBackgroundMusicVolume(0.1f);
    audio->setEffectsVolume(0.0f);
    EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.0f);
    audio->playBackgroundMusic("tap.wav", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(audio->isMusicPlaying()) << "looping music outlasts its file";
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    // Created only now, so that it counts the lines of the failed start alone: a missing file is
    // reported once.
    LogCapture log;
    audio->playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
} // namespace engine::fixtures
