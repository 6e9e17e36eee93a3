#pragma once
// The looping effect of the tool in the hand (a shower, a torch, a polisher). One level holds one:
// starting a loop stops the one held before, so no loop is ever left playing without an id.
//
//     loopSound.start("gas welding.mp3");   // on picking the torch up
//     loopSound.stop();                     // when the tool goes back, or the step ends
//
// LevelFrame owns one and stops it when the level leaves the stage.
#include <cstdint>
#include <string>

class LoopSound {
public:
    LoopSound() = default;
    LoopSound(const LoopSound&) = delete;
    LoopSound& operator=(const LoopSound&) = delete;
    ~LoopSound() { stop(); }

    // Plays the file looping, at pitch 1, centred, at full gain.
    void start(const std::string& file);
    // Harmless when nothing plays.
    void stop();
    bool playing() const { return id_ != 0; }
    std::uint32_t id() const { return id_; }

private:
    std::uint32_t id_ = 0;
};
