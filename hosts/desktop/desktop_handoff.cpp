#include "hosts/desktop/desktop_handoff.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/log.h"

namespace desktop {
namespace {

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

constexpr const char* kOpener = "xdg-open";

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
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool launchDetached(const std::string& program, const std::string& argument) {
    // Fork twice so the opener is adopted by init: no zombie, and the game never waits on it.
    pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::fork() == 0) {
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, STDIN_FILENO);
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            const char* argv[] = {program.c_str(), argument.c_str(), nullptr};
            ::execvp(program.c_str(), const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void DesktopHandoff::openUrl(const std::string& url) {
    if (!isWebUrl(url)) {
        engine::log("open url refused (only http and https addresses open): %s", url.c_str());
        return;
    }
    engine::log("open url %s", url.c_str());
    if (enabled_ && !launchDetached(kOpener, url))
        engine::log("open url: could not start %s", kOpener);
}

void DesktopHandoff::openFile(const std::string& path) {
    if (enabled_ && !launchDetached(kOpener, path))
        engine::log("share: could not start %s", kOpener);
}

} // namespace desktop
