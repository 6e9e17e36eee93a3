// The engine's renderer against its peers: bare SDL2 (its geometry and copy paths) and, when the
// build found it, SFML 2.5. Each contender draws in a process of its own (two GL users in one
// process share driver state and time each other's work), and the driver runs them interleaved,
// round by round, in a new order each round. Frames: 300 rotated, half-transparent 128-px
// pictures, and one frame of each of the game's scenes captured from an autoplay run; each peer
// draws the captured triangles as they are, as a program of its own would, while the engine
// draws them through its renderer. Targets: a window (OpenGL; needs a display) and SDL's software
// renderer on an off-screen surface. Each frame is timed on the process's CPU clock (all
// threads: llvmpipe fills on a pool of its own) and in wall time, with glFinish after each
// present so the GPU work is inside.
//
//   bench_peers [--rounds N] [--frames N] [--target window|software] [--data DIR] [--shots DIR]
//               [--assets DIR]
//   bench_peers --only CONTENDER --target window|software [--frames N] [--uncut] [--shots DIR]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "benchmarks/peers/contender.h"
#include "benchmarks/peers/report.h"

namespace {

using namespace peers;

struct Child {
    std::vector<std::pair<std::string, Sample>> frames; // in order drawn
    std::map<std::string, std::string> shapes;          // frame -> what it holds
    std::string skipped, lastBegun;
    int signal = 0;
};

// Runs this program as one contender and reads its lines.
Child spawn(const std::vector<std::string>& args) {
    Child child;
    int out[2];
    if (pipe(out) != 0) {
        child.skipped = "no pipe";
        return child;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, std::size_t(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    child.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, name;
        std::getline(fields, kind, '\t');
        std::getline(fields, name, '\t');
        if (kind == "skip") {
            child.skipped = name;
        } else if (kind == "shape") {
            std::getline(fields, child.shapes[name]);
        } else if (kind == "begin") {
            child.lastBegun = name;
        } else if (kind == "frame") {
            Sample s;
            fields >> s.cpu >> s.wall;
            fields.ignore(1);
            std::getline(fields, s.notes);
            child.frames.emplace_back(name, s);
        }
    }
    if (pid < 0) {
        child.skipped = "cannot start a process";
    } else if (!child.signal && WIFEXITED(status) && WEXITSTATUS(status) != 0 && child.frames.empty()) {
        child.skipped = "exited with status " + std::to_string(WEXITSTATUS(status));
    }
    return child;
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

struct DriverOptions {
    int rounds = 5, repeats = 10;
    std::vector<std::string> targets{"window", "software"};
    std::string assets, shots, data;
};

std::vector<std::string> childArgs(const DriverOptions& o, const std::string& name,
                                   const std::string& target) {
    std::vector<std::string> a{
        "bench_peers", "--only", name, "--target", target, "--frames", std::to_string(o.repeats)};
    if (!o.assets.empty()) {
        a.insert(a.end(), {"--assets", o.assets});
    }
    return a;
}

int drive(const DriverOptions& o) {
    std::vector<std::string> names;
    for (const char* const* n = contenderNames(); *n; ++n) {
        names.emplace_back(*n);
    }
    std::printf("bench_peers: %d rounds, %d frames each; load average %s\n", o.rounds, o.repeats,
                loadAverage().c_str());
    std::fflush(stdout);
    std::map<std::string, Results> results; // target -> frame -> contender -> rounds
    std::map<std::string, std::map<std::string, std::string>> skipped;
    std::vector<std::pair<std::string, std::string>> shapes; // the frames, in order, as captured
    for (int round = 0; round < o.rounds; ++round) {
        for (const std::string& target : o.targets) {
            // A new order each round, so no contender always follows the same one.
            std::vector<std::string> order = names;
            std::rotate(order.begin(), order.begin() + long(std::size_t(round) % order.size()), order.end());
            for (const std::string& name : order) {
                std::vector<std::string> args = childArgs(o, name, target);
                if (round == 0 && !o.shots.empty()) {
                    args.insert(args.end(), {"--shots", o.shots});
                }
                const Child child = spawn(args);
                if (!child.skipped.empty()) {
                    skipped[target][name] = child.skipped;
                }
                if (child.signal) {
                    skipped[target][name] =
                        std::string("crashed (") + strsignal(child.signal) + ") on " + child.lastBegun;
                }
                for (const auto& [frame, sample] : child.frames) {
                    results[target].add(frame, name, sample);
                    if (shapes.size() < child.frames.size() && child.shapes.count(frame)) {
                        shapes.emplace_back(frame, child.shapes.at(frame));
                    }
                }
            }
        }
        std::fprintf(stderr, "bench_peers: round %d of %d done\n", round + 1, o.rounds);
    }
    std::printf("\nframes (as captured, before any culling)\n");
    for (const auto& [frame, shape] : shapes) {
        std::printf("%-16s %s\n", frame.c_str(), shape.c_str());
    }
    for (const std::string& target : o.targets) {
        // Bare SDL's geometry as it is, once: where SDL's software rasteriser gives up.
        std::string uncut;
        if (target == "software") {
            std::vector<std::string> args = childArgs(o, "sdl-geometry", target);
            args.emplace_back("--uncut");
            const Child child = spawn(args);
            uncut = child.signal ? std::string(strsignal(child.signal)) + " on the " + child.lastBegun +
                                       " frame, after " + std::to_string(child.frames.size()) + " frames"
                                 : "drew every frame";
        }
        printReport(target, results[target], names, skipped[target], uncut);
        if (!o.data.empty()) {
            // Every column always, NaN where a contender did not run: one plot script for any build.
            writePlotData(o.data + "/" + target + ".dat", results[target],
                          {"engine", "engine-nocull", "sdl-geometry", "sdl-copy", "sfml"});
        }
    }
    std::printf("\nload average at the end %s\n", loadAverage().c_str());
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: bench_peers [--rounds N] [--frames N] [--target window|software] [--data DIR]\n"
                 "                   [--shots DIR] [--assets DIR]\n"
                 "       bench_peers --only CONTENDER --target window|software [--frames N] [--uncut]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    DriverOptions o;
    ContenderRun run;
    bool targetGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--rounds" && more) {
            o.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--frames" && more) {
            o.repeats = run.repeats = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--target" && more) {
            run.target = argv[++i];
            if (run.target != "window" && run.target != "software") {
                return usage();
            }
            o.targets = {run.target};
            targetGiven = true;
        } else if (a == "--only" && more) {
            run.name = argv[++i];
        } else if (a == "--uncut") {
            run.uncut = true;
        } else if (a == "--assets" && more) {
            o.assets = run.assets = argv[++i];
        } else if (a == "--shots" && more) {
            o.shots = run.shots = argv[++i];
        } else if (a == "--data" && more) {
            o.data = argv[++i];
        } else {
            return usage();
        }
    }
    for (const std::string& dir : {o.shots, o.data}) {
        if (!dir.empty()) {
            std::error_code ignored; // a folder that cannot be made shows as a file not written
            std::filesystem::create_directories(dir, ignored);
        }
    }
    if (run.name.empty()) {
        return drive(o);
    }
    const char* const* n = contenderNames();
    while (*n && run.name != *n) {
        ++n;
    }
    if (!*n && run.name == "sfml") {
        std::printf("skip\tbuilt without SFML\n");
        return 0;
    }
    if (!*n || !targetGiven) {
        return usage();
    }
    return runContender(run);
}
