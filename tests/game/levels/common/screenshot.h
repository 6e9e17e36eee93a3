#pragma once
// Pictures of a level as a player sees it. They land in the build directory; where the docs use
// them, GLIMMOTO_UPDATE_DOCS=1 also refreshes docs/images.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "hosts/headless/headless_game.h"

namespace leveltest {

inline bool isPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, sizeof magic);
    return in && std::string(magic, 8) == "\x89PNG\r\n\x1a\n" && std::filesystem::file_size(file) > 10000;
}

enum class Docs { Keep, MayRefresh };

inline void shoot(headless::HeadlessGame& game, const std::string& name, Docs docs) {
    namespace fs = std::filesystem;
    const fs::path out = fs::path(GLIMMOTO_BINARY_DIR) / "screenshots" / name;
    fs::create_directories(out.parent_path());
    ASSERT_TRUE(game.screenshot(out.string()));
    EXPECT_TRUE(isPng(out)) << out;
    if (docs == Docs::Keep)
        return;
    if (const char* update = std::getenv("GLIMMOTO_UPDATE_DOCS"); update && std::string(update) == "1") {
        const fs::path doc = fs::path(GLIMMOTO_SOURCE_DIR) / "docs" / "images" / name;
        fs::create_directories(doc.parent_path());
        fs::copy_file(out, doc, fs::copy_options::overwrite_existing);
    }
}

} // namespace leveltest
