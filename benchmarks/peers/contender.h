#pragma once
// One contender drawing every frame on one target, in a process of its own: no GL context or
// driver state shared with another peer. Prints one line a frame for the driver:
//   begin <frame>
//   frame <frame> <CPU ms a frame, all threads> <wall ms a frame> [notes]
// or "skip <reason>" when the contender has no such target.
#include <string>

namespace peers {

struct ContenderRun {
    std::string name;   // engine, engine-nocull, sdl-geometry, sdl-copy, sfml
    std::string target; // window or software
    int repeats = 10;   // timed frames per captured frame
    bool uncut = false; // sdl-geometry on the software target: hand SDL every triangle as it is
    std::string assets;
    std::string shots; // directory for one picture of each frame, or empty
};

// The contenders every build has, then SFML's when the build found it.
const char* const* contenderNames();

int runContender(const ContenderRun& run);

} // namespace peers
