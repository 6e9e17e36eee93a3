#pragma once
// Writes a session as a glimmoto-sim script while it is played: the seed, the window's size,
// every touch and key with the frame it is dispatched in, the dialog answers and what the ad kit
// said and answered. glimmoto-sim plays the file back headless to the same end.
//
// Frames are counted by the director. Input queued between frames n and n + 1 is written after
// `frames` lines that bring the script to frame n, so the replay queues it at the same point and
// frame n + 1 dispatches it. What a host does at once (a dialog answered, an ad callback, leaving
// the foreground) is written as it begins; what the ad kit answered while it ran is written just
// before it, so the scripted kit knows the answer when the replay asks. Lines are written out
// after every frame that has something new and once a second of frames otherwise, so a session
// that ends in a crash leaves its file complete to within a frame or a second of idling.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/math/vec2.h"

namespace common {

class SessionRecorder {
public:
    // Receives finished text (whole lines); flush asks for it to be made durable.
    struct Output {
        std::function<void(const std::string& text)> write;
        std::function<void()> flush;
    };
    explicit SessionRecorder(Output out);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // A new or regular file at path (never through a link, never a file with other names);
    // null with the reason in why when it cannot be written.
    static std::unique_ptr<SessionRecorder> toFile(const std::string& path, std::string& why);

    // The opening lines: a comment, the seed and the window size in pixels. The host then writes
    // its start-up hook as the event `launch`, so what launching reads goes before it.
    void begin(std::uint32_t seed, engine::Size windowPixels);

    // --- what the player and the host do ------------------------------------------------------
    void touch(engine::TouchPhase phase, int id, engine::Vec2 windowPixels);
    // The game hears the back key when it is let go, so the release is written as `key back`.
    void key(engine::KeyCode key, bool pressed);
    // Written only when the size is not the one written last.
    void windowResized(engine::Size pixels);
    // Something the host does to the game at once (`alert -1 3`, `ad load home`, `background`):
    // the line is written now, and ad answers the game reads until endEvent() go before it.
    void beginEvent(const std::string& line);
    void endEvent();

    // --- what the ad kit and the store answered --------------------------------------------------
    // Written only when the scripted kit would answer otherwise.
    void adAvailable(const std::string& name, bool yes);
    void adBannerHeight(int pixels);
    // What the settings store answered where the replay's fresh store would not (a value an
    // earlier session left): `store has KEY TYPE VALUE`.
    void storeHas(const std::string& key, const std::string& type, const std::string& value);
    // A callback line changes what the scripted kit answers: `ad load` makes a name available,
    // `ad fail` takes it away.
    void adLoaded(const std::string& name) { available_[name] = true; }
    void adFailed(const std::string& name) { available_[name] = false; }

    // --- frames ----------------------------------------------------------------------------------
    // Around the host's every call of the director's main loop.
    void frameBegins();
    void frameEnded();
    // The closing `frames` line, written out. Called by the destructor when not called before.
    void finish();

private:
    // Brings the script up to frame n with a `frames` line when it is behind.
    void reach(std::uint64_t frame);
    void add(std::string line);
    // An answer line: before the event running now, or before the frame running now.
    void addAnswer(std::string line);
    void writeOut();
    static std::uint64_t frameNow();

    Output out_;
    std::vector<std::string> pending_;
    std::uint64_t written_ = 0; // frames the script has run so far
    bool inFrame_ = false;
    bool finished_ = false;
    std::vector<std::size_t> events_; // where each event running now has its line in pending_
    std::map<std::string, bool> available_;
    int bannerHeight_ = 0;
    engine::Size window_;
};

// Opens path for writing from its start: a new file, or a regular one with no other name, never
// through a symbolic link. Null with the reason in why.
std::FILE* openOwnFile(const std::string& path, std::string& why);

// A number as the recording writes it: the shortest text that reads back as the same float.
std::string recordedNumber(float value);

} // namespace common
