/*
 * Starts programs for the tests, collects what they print and puts a deadline on each wait.
 * Running owns one child: its stdout comes through a pipe, its stderr goes to a temporary file,
 * and wait joins both into a Finished once the process is gone. runToEnd drives a Running to its
 * end or kills it, and the X tools and the screen grab are built on that with DISPLAY pointing at
 * a VirtualDisplay. A reaped child is marked as ended, because its process id may by then belong
 * to another process and must not be signalled.
 */
#include "support/program_runner.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

extern char** environ;

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers borrow the strings' own storage, so args must outlive the result and stay
// unchanged. The closing null is how the spawn call finds the end of the list; the environment is
// passed in the same form.
std::vector<char*> argv(const std::vector<std::string>& args) {
    std::vector<char*> out;
    for (const auto& a : args)
        out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// The test's own environment with the given NAME=VALUE entries put over it.
std::vector<std::string> mergedEnv(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // Names are compared whole, up to the first '='. Given DISPLAY=:5, an inherited DISPLAY=:0
        // is dropped while DISPLAY_X=1 stays. With both entries left in, a lookup in the child
        // could find the inherited one first.
        for (const auto& x : extra)
            replaced = replaced || x.substr(0, x.find('=')) == name;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// A file that cannot be opened reads as an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Stdin is /dev/null; stdout goes to outFd (/dev/null when it is -1) and stderr to errPath.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd,
            const std::string& errPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The pipe's descriptors close on exec, but the copy made by dup2 does not inherit that flag,
    // so the child keeps its stdout.
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    auto a = argv(args);
    // The merged strings need a name of their own: e points into them until the spawn call
    // returns.
    auto envStrings = mergedEnv(env);
    auto e = argv(envStrings);
    pid_t pid = -1;
    // The call returns an error number, not -1, and the pid is unspecified after a failure, so it
    // is set back to -1 for the callers to test.
    if (posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Polls every 10 ms until the child ends. The status is asked for before the clock, so a timeout
// of zero still makes one check. Nothing returned means still running; a default Finished means
// waitpid failed, as it does for a child already reaped.
std::optional<Finished> reap(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (true) {
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0)
            return Finished{};
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Finished f;
    f.exited = WIFEXITED(status);
    // The code has two meanings, told apart by exited: the exit status after a normal end, or the
    // signal's number, such as 9 after SIGKILL.
    f.code = f.exited ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? WTERMSIG(status) : -1);
    return f;
}

} // namespace

// mkdtemp replaces the six X's inside pattern itself, which is why the same string is returned. On
// failure the result is empty.
std::string makeTempDir(const std::string& what) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("glimmoto-" + what + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

Finished runToEnd(const std::vector<std::string>& args, std::chrono::seconds timeout,
                  const std::vector<std::string>& env) {
    Running child(args, env);
    Finished f;
    if (!child.started())
        return f;
    // Drain stdout while waiting so a chatty child never blocks on a full pipe.
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (auto done = child.wait(std::chrono::milliseconds(20)))
            return *done;
        // The line taken here can be thrown away, since the full output is kept apart and comes
        // back with wait.
        child.waitForLine("\n", std::chrono::milliseconds(20));
    }
    child.signal(SIGKILL);
    if (auto done = child.wait(std::chrono::seconds(5)))
        f = *done;
    // A child that ends by itself between the deadline and the kill is still reported as not
    // exited, so a timeout looks the same either way.
    f.exited = false;
    return f;
}

Running::Running(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int fds[2];
    // Closing on exec keeps these ends out of other children. One that held the write end would
    // keep the pipe open after this child had gone.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    errPath_ = makeTempDir("stderr") + "/stderr.txt";
    // The parent gives up its own write end right after the spawn; otherwise reading would never
    // reach the end of the stream.
    pid_ = spawn(args, env, fds[1], errPath_);
    ::close(fds[1]);
    out_ = fds[0];
}

Running::~Running() {
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        reap(pid_, std::chrono::seconds(5));
    }
    if (out_ >= 0)
        ::close(out_);
    if (!errPath_.empty())
        std::filesystem::remove_all(std::filesystem::path(errPath_).parent_path());
}

// Makes one poll and at most one read of 4096 bytes. False stands for a timeout as well as the end
// of the stream; the two differ in that the end closes out_ and sets it to -1.
bool Running::readSome(std::chrono::milliseconds timeout) {
    if (out_ < 0)
        return false;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0)
        return false;
    char chunk[4096];
    ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n <= 0) {
        ::close(out_);
        out_ = -1;
        return false;
    }
    // The text is stored twice: lines are cut out of buffer_ as they are looked for, while seen_
    // keeps everything for the final result.
    buffer_.append(chunk, static_cast<std::size_t>(n));
    seen_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> Running::waitForLine(const std::string& needle,
                                                std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        std::size_t nl;
        // Lines that don't match are dropped on the way, so needles must be asked for in the order
        // they are printed. With "a\nready\nrest" buffered, asking for "ready" discards a, returns
        // ready and leaves rest, which has no newline yet. Buffered lines are searched before the
        // deadline is looked at.
        while ((nl = buffer_.find('\n')) != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            if (needle == "\n" || line.find(needle) != std::string::npos)
                return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || out_ < 0)
            return std::nullopt;
        readSome(left);
    }
}

void Running::signal(int sig) {
    if (pid_ > 0 && !ended_)
        ::kill(pid_, sig);
}

std::optional<Finished> Running::wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0)
        return Finished{};
    auto f = reap(pid_, timeout);
    if (!f)
        return std::nullopt;
    ended_ = true;
    // The pipe can still hold output after the process has ended. A zero timeout empties it
    // without waiting, even if a grandchild keeps the write end open.
    while (readSome(std::chrono::milliseconds(0))) {
    }
    f->out = seen_;
    f->err = slurp(errPath_);
    return f;
}

// --- the X server -------------------------------------------------------------------------------------

VirtualDisplay::VirtualDisplay(const std::string& screen) {
    int fds[2];
    // This pipe is made without close-on-exec because Xvfb must inherit the write end under the
    // same number; the read end gets the flag separately.
    if (::pipe(fds) != 0) {
        why_ = "no pipe";
        return;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // With -displayfd, Xvfb picks a free display itself and writes its number and a newline to the
    // descriptor once it is ready, so parallel tests need not agree on numbers.
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                 {}, -1, "/dev/null");
    ::close(fds[1]);
    if (pid_ <= 0) {
        ::close(fds[0]);
        why_ = "Xvfb is not installed";
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    // The number may arrive in pieces, so the newline marks it as complete: "7\n" becomes ":7". If
    // the stream ends before that, the server has quit.
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        if (::poll(&p, 1, 200) <= 0)
            continue;
        char c[16];
        ssize_t n = ::read(fds[0], c, sizeof c);
        if (n <= 0)
            break;
        number.append(c, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        why_ = "Xvfb did not start";
        kill();
        return;
    }
    name_ = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay() {
    kill();
}

// SIGTERM comes first so that the server can remove its lock and socket; SIGKILL follows after
// five seconds. Setting pid_ to -1 makes a second call harmless, as when the destructor runs after
// a failed start.
void VirtualDisplay::kill() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    if (!reap(pid_, std::chrono::seconds(5))) {
        ::kill(pid_, SIGKILL);
        reap(pid_, std::chrono::seconds(5));
    }
    pid_ = -1;
}

std::optional<std::string> xtool(const VirtualDisplay& display, const std::vector<std::string>& args) {
    Finished f = runToEnd(args, std::chrono::seconds(20), {"DISPLAY=" + display.name()});
    if (!f.exited || f.code != 0)
        return std::nullopt;
    return f.out;
}

// --- reading the screen ---------------------------------------------------------------------------------

std::optional<Screen> grabScreen(const VirtualDisplay& display) {
    std::string dir = makeTempDir("xwd");
    std::string file = dir + "/screen.xwd";
    Finished f = runToEnd({"xwd", "-root", "-silent", "-out", file}, std::chrono::seconds(20),
                          {"DISPLAY=" + display.name()});
    std::string data = slurp(file);
    std::filesystem::remove_all(dir);
    // A hundred bytes cover the header fields read below, the last of which ends at byte 80.
    if (!f.exited || f.code != 0 || data.size() < 100)
        return std::nullopt;
    auto u32 = [&](std::size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + at;
        return unsigned(b[0]) << 24 | unsigned(b[1]) << 16 | unsigned(b[2]) << 8 | unsigned(b[3]);
    };
    // The XWD header: big-endian 32-bit fields, then the window name, then the colour map.
    const unsigned headerSize = u32(0), format = u32(8), width = u32(16), height = u32(20),
                   byteOrder = u32(28), bitsPerPixel = u32(44), bytesPerLine = u32(48), colours = u32(76);
    // 32 bits a pixel, or 24 packed (rows still padded to bytesPerLine).
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24))
        return std::nullopt;
    const std::size_t bytesPerPixel = bitsPerPixel / 8;
    // A colour map entry takes 12 bytes. With a header of 160 bytes and 256 colours, the pixels
    // start at 160 + 3072 = 3232.
    const std::size_t start = headerSize + std::size_t(colours) * 12;
    if (data.size() < start + std::size_t(bytesPerLine) * height)
        return std::nullopt;
    Screen s;
    s.width = int(width);
    s.height = int(height);
    s.pixels.reserve(std::size_t(width) * height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + start +
                            std::size_t(y) * bytesPerLine + x * bytesPerPixel;
            // Byte order 0 puts the lowest byte first, so 33 22 11 00 gives 0x112233. In the other
            // order the padding leads, and 00 11 22 33 is read from its last three bytes to the
            // same value. Leaving the padding out lets black compare equal to 0.
            const unsigned char* rgb = byteOrder == 0 ? b : b + bytesPerPixel - 3;
            unsigned v = byteOrder == 0 ? (unsigned(rgb[2]) << 16 | unsigned(rgb[1]) << 8 | rgb[0])
                                        : (unsigned(rgb[0]) << 16 | unsigned(rgb[1]) << 8 | rgb[2]);
            s.pixels.push_back(v);
        }
    return s;
}

std::size_t Screen::distinctColours() const {
    return std::unordered_set<unsigned>(pixels.begin(), pixels.end()).size();
}

double Screen::blackShare() const {
    return blackShare(0, 0, width, height);
}

// The rectangle is clipped to the screen: x = -10 with w = 30 covers columns 0 to 19. If nothing
// is left the share is 1, so an area off the screen counts as black and not as drawn.
double Screen::blackShare(int x, int y, int w, int h) const {
    std::size_t black = 0, all = 0;
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row)
        for (int col = std::max(0, x); col < std::min(width, x + w); ++col) {
            black += pixels[std::size_t(row) * std::size_t(width) + std::size_t(col)] == 0;
            ++all;
        }
    return all ? double(black) / double(all) : 1;
}

} // namespace testsupport
