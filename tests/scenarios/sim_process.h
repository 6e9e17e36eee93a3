/*
 * Starts the program named by GLIMMOTO_SIM with its three standard streams on pipes and turns its
 * stdout lines into trace events. runScript is the batch path: it writes the whole script, then
 * finish() closes stdin, drains the output and collects the exit code. An interactive test
 * alternates writeLine() and readLine() on a SimProcess and calls finish() last, which hands over
 * just the lines not yet read. Once finish() has closed stdin, further writes do nothing.
 */
#pragma once
// Runs glimmoto-sim as a child process with pipes, for the scenario tests.
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "hosts/headless/trace_event.h"

extern char** environ;

namespace simtest {

// One sim process: write lines to its stdin, read JSON lines from its stdout.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // These steps run in the child in the order added, so the copies onto 0, 1 and 2 come
        // before the pipe ends are closed. The child must also drop in[1]: while it held a write
        // end itself, its stdin would never reach end of file.
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_adddup2(&fa, err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            posix_spawn_file_actions_addclose(&fa, fd);
        // The program name goes in first, because argv points into these strings and a later
        // insert would move them.
        args.insert(args.begin(), GLIMMOTO_SIM);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, GLIMMOTO_SIM, &fa, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        // The parent gives up the child's ends; an open out[1] here would stop readLine() from
        // seeing the end of output.
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
    }
    ~SimProcess() {
        closeInput();
        // A test that returns early leaves the child running; it is killed and then waited for, so
        // no zombie stays behind.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
        if (err_ >= 0)
            close(err_);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return pid_ > 0; }

    void writeLine(const std::string& line) {
        std::string text = line + "\n";
        if (in_ >= 0 && write(in_, text.data(), text.size()) < 0)
            closeInput();
    }
    void closeInput() {
        if (in_ >= 0)
            close(in_);
        in_ = -1;
    }

    // The next stdout line, or nullopt on end of output or after the timeout.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        // The deadline is fixed once, so output that arrives in pieces can't stretch the timeout.
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // One read can bring several lines or part of one, so the buffer is searched before
            // more is read. Text after the last newline stays in buffer_ and is not returned as a
            // line.
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[4096];
            ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Closes stdin, reads the rest of stdout and stderr, and returns the exit code (-1: killed).
    int finish(std::vector<std::string>& lines, std::string& err) {
        // Closing stdin comes first: a sim reading its script from there runs until end of input.
        closeInput();
        while (auto line = readLine())
            lines.push_back(*line);
        char chunk[4096];
        for (ssize_t n; (n = read(err_, chunk, sizeof chunk)) > 0;)
            err.append(chunk, static_cast<std::size_t>(n));
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_)
            return -1;
        // Set once the child is reaped, so the destructor doesn't signal a process id that may
        // have been given to another process.
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool exited_ = false;
    std::string buffer_;
};

struct SimResult {
    int exitCode = -1;
    std::vector<headless::TraceEvent> events;
    std::vector<std::string> lines;
    std::string err;

    std::vector<headless::TraceEvent> of(const std::string& ev) const {
        std::vector<headless::TraceEvent> out;
        for (const auto& e : events)
            if (e.ev() == ev)
                out.push_back(e);
        return out;
    }
};

// Runs a whole script given on stdin ("-") with extra options, and collects everything.
inline SimResult runScript(const std::string& script, std::vector<std::string> options = {}) {
    options.push_back("-");
    SimProcess sim(options);
    SimResult r;
    // exitCode is still -1 here, so a test that expects 0 fails.
    if (!sim.started())
        return r;
    sim.writeLine(script);
    r.exitCode = sim.finish(r.lines, r.err);
    for (const auto& line : r.lines)
        r.events.emplace_back(line);
    return r;
}

} // namespace simtest
