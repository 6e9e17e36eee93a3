#pragma once
// Runs glimmoto-sim script lines against a headless game. Every line either does what it says or
// records an {"ev":"error"} event; nothing in a script can crash or hang the game.
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "hosts/headless/headless_game.h"

namespace headless {

class ScriptRunner {
public:
    explicit ScriptRunner(HeadlessGame& game) : game_(game) {}

    // Saves shot-0001.png, shot-0002.png, ... into dir every `seconds` of game time while frames run.
    void setScreenshotEvery(double seconds, std::string dir);
    // Called after each line has run (the sim flushes its output there).
    void setAfterLine(std::function<void()> fn) { afterLine_ = std::move(fn); }

    // Runs one script line.
    void runLine(const std::string& line);
    // Runs every line of the stream as soon as it arrives, until the stream ends. A line longer
    // than kMaxLineBytes is not kept: it is read to its end and answered with an error.
    void run(std::istream& in);
    // Runs one frame (and takes a screenshot when one is due).
    void frame();

    // Longest stretch one line may run, so a typo cannot hang a driver.
    static constexpr double kMaxAdvanceSeconds = 3600;
    // Longest line a script may hold, so one endless line cannot take all memory.
    static constexpr std::size_t kMaxLineBytes = std::size_t(1) << 20;

private:
    using Args = std::vector<std::string>;
    void dispatch(const std::string& line, const Args& args);
    void error(const std::string& line, const std::string& why);
    bool runFrames(long long count, const std::string& line);
    void touch(const std::string& line, const Args& args);
    void host(const std::string& line, const Args& args);
    void ad(const std::string& line, const Args& args);
    void store(const std::string& line, const Args& args);
    void alert(const std::string& line, const Args& args);
    void screenshot(const std::string& line, const std::string& file);

    HeadlessGame& game_;
    std::function<void()> afterLine_;
    double shotEvery_ = 0;
    double nextShot_ = 0;
    int shotCount_ = 0;
    std::string shotDir_;
};

} // namespace headless
