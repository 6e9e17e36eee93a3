// Pictures of the level as a player sees it: the close-up mid-repair and the finished level.
// They land in the build directory; with GLIMMOTO_UPDATE_DOCS=1 they also refresh docs/images.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tyre_fixture.h"

namespace tyre_test {
namespace {

namespace fs = std::filesystem;

bool isPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, sizeof magic);
    return in && std::string(magic, 8) == "\x89PNG\r\n\x1a\n" && fs::file_size(file) > 10000;
}

class TyreScreenshots : public TyreLevel {
protected:
    void shoot(const std::string& name) {
        const fs::path out = fs::path(GLIMMOTO_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(out.parent_path());
        ASSERT_TRUE(game.screenshot(out.string()));
        EXPECT_TRUE(isPng(out)) << out;
        if (const char* update = std::getenv("GLIMMOTO_UPDATE_DOCS"); update && std::string(update) == "1") {
            const fs::path doc = fs::path(GLIMMOTO_SOURCE_DIR) / "docs" / "images" / name;
            fs::create_directories(doc.parent_path());
            fs::copy_file(out, doc, fs::copy_options::overwrite_existing);
        }
    }
};

TEST_F(TyreScreenshots, CloseUpMidRepairAndFinishedLevel) {
    playSteps({{Screw, 0}, {Screw, 1}, {Water, 0}, {Water, 1}});
    // The towel at work on the first hole.
    carry(Towel, hitPoint(Towel, 0));
    game.advance(0.5);
    shoot("tyre_closeup.png");
    game.advance(3.5);
    up(fingerUnder(hitPoint(Towel, 0)));
    game.advance(1.1);
    for (const auto& [tool, k] : std::initializer_list<std::pair<int, int>>{
             {Towel, 1}, {Cream, 0}, {Cream, 1}, {4, 0}, {5, 1}, {Finisher, 0}, {Finisher, 1}})
        useTool(tool, k, tool == 4 || tool == 5 ? 0.1 : 4.0);
    repairWheel(1);
    ASSERT_EQ(level->tag(), 2);
    game.advance(1.2); // the burst rains down
    shoot("tyre_done.png");
}

} // namespace
} // namespace tyre_test
