/*
 * Starts an external program to open a web address or a file, and collects its exit status later
 * instead of waiting for it. openUrl accepts only text that passes isWebUrl, while openFile hands
 * its path straight on; both reach open, which calls launch and records the new process in
 * children_. After that, reap has to be called repeatedly, because it polls those processes
 * without blocking and drops the ones that have ended.
 */
#include "hosts/desktop/desktop_handoff.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/base/log.h"

extern char** environ;

namespace desktop {
namespace {

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

bool isWebUrl(const std::string& url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest || url[rest] == '/')
        return false; // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, a UTF-8 byte could be negative where char is signed, and would count
        // as a control character.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

pid_t launch(const std::string& program, const std::string& argument, std::string& why) {
#ifdef __EMSCRIPTEN__
    // A web page starts no programs: addresses open in a new tab (openUrl), files go nowhere.
    (void)program, (void)argument;
    why = "a web page cannot start programs";
    return -1;
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child would otherwise inherit these three streams, and its output could land among the
    // JSON lines the game prints on stdout.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {program.c_str(), argument.c_str(), nullptr};
    pid_t pid = -1;
    // glibc reports a program that cannot be run here, not in the child.
    const int failed =
        ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        // posix_spawnp returns the error number itself, so errno is not consulted.
        why = std::strerror(failed);
        return -1;
    }
    return pid;
#endif
}

void DesktopHandoff::openUrl(const std::string& url) {
    if (!isWebUrl(url)) {
        engine::log("open url refused (only http and https addresses open): %s", url.c_str());
        return;
    }
    engine::log("open url %s", url.c_str());
#ifdef __EMSCRIPTEN__
    if (enabled_)
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
#else
    open("open url", url);
#endif
}

void DesktopHandoff::openFile(const std::string& path) {
    open("share", path);
}

void DesktopHandoff::open(const std::string& what, const std::string& target) {
    if (!enabled_)
        return;
    std::string why;
    const pid_t pid = launch(opener_, target, why);
    if (pid < 0) {
        engine::log("%s: cannot start %s (%s)", what.c_str(), opener_.c_str(), why.c_str());
        return;
    }
    // Only a child that really started is recorded; until reap waits for it, an ended one stays a
    // zombie.
    children_.push_back({pid, what});
}

void DesktopHandoff::reap() {
    std::erase_if(children_, [this](const Child& child) {
        int status = 0;
        // WNOHANG makes this return 0 at once for a live child, so a slow opener cannot stall a
        // frame. Once the id comes back the child is collected, and its entry must go.
        const pid_t r = ::waitpid(child.pid, &status, WNOHANG);
        if (r == 0)
            return false; // still running
        if (r < 0)
            return true; // not ours to wait for any more
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            engine::log("%s: %s failed (exit status %d)", child.what.c_str(), opener_.c_str(),
                        WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            engine::log("%s: %s was killed by signal %d", child.what.c_str(), opener_.c_str(),
                        WTERMSIG(status));
        return true;
    });
}

} // namespace desktop
