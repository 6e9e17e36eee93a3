#pragma once
// Runs the real glimmoto program (and X tools) as child processes for the whole-program tests.
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

struct Finished {
    bool exited = false; // false: killed by a signal (a crash) or still running at the deadline
    int code = -1;       // exit code, or the signal number when !exited
    std::string out;
    std::string err;
};

// Runs to the end (or kills it after the timeout) and collects its output.
Finished runToEnd(const std::vector<std::string>& args, std::chrono::seconds timeout,
                  const std::vector<std::string>& env = {});

// A child that keeps running while the test talks to it; killed on destruction.
class Running {
public:
    Running(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The next line on stdout containing `needle`, or nullopt at the deadline or end of output.
    std::optional<std::string> waitForLine(const std::string& needle, std::chrono::milliseconds timeout);
    // Everything read from stdout so far.
    const std::string& seen() const { return seen_; }
    void signal(int sig);
    // Waits for it to end; nullopt when it is still running at the deadline.
    std::optional<Finished> wait(std::chrono::milliseconds timeout);

private:
    bool readSome(std::chrono::milliseconds timeout);
    pid_t pid_ = -1;
    int out_ = -1;
    std::string errPath_;
    std::string buffer_;
    std::string seen_;
    bool ended_ = false;
};

// An X server of our own (Xvfb), on a display number it picks itself.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& screen = "1024x768x24");
    ~VirtualDisplay();
    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; } // ":N"
    std::string why() const { return why_; }
    // Stops the server at once (the display "goes away").
    void kill();

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string why_;
};

// Runs an X client against the display and returns its stdout; nullopt when it failed.
std::optional<std::string> xtool(const VirtualDisplay& display, const std::vector<std::string>& args);

// A screen shot of the whole display (xwd), as 0xRRGGBB pixels.
struct Screen {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;
    std::size_t distinctColours() const;
    double blackShare() const;
    // Of the part of the screen from (x, y), top-left origin, w by h pixels.
    double blackShare(int x, int y, int w, int h) const;
};
std::optional<Screen> grabScreen(const VirtualDisplay& display);

std::string makeTempDir(const std::string& what);

} // namespace testsupport
