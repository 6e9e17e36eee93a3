#pragma once
// Plays a script of docs/images in a headless game, as the pictures of docs/playing.md are taken.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "hosts/headless/headless_game.h"
#include "hosts/headless/script_runner.h"

namespace leveltest {

inline void playDocsScript(headless::HeadlessGame& game, const std::string& name) {
    std::ifstream file(std::string(GLIMMOTO_SOURCE_DIR "/docs/images/") + name);
    ASSERT_TRUE(file.good());
    // The same touches, without writing pictures into the source tree.
    std::stringstream script;
    for (std::string line; std::getline(file, line);)
        if (line.rfind("screenshot", 0) != 0)
            script << line << '\n';
    headless::ScriptRunner runner(game);
    runner.run(script);
}

} // namespace leveltest
