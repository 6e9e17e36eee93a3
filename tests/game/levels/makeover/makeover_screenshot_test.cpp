// Pictures of the level as a player sees it: the car as it starts and the car made over.
// They land in the build directory (docs/images/makeover.sim takes the ones in docs/playing.md).
#include <filesystem>
#include <fstream>

#include "makeover_fixture.h"

namespace makeover_test {
namespace {

namespace fs = std::filesystem;

bool isPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, sizeof magic);
    return in && std::string(magic, 8) == "\x89PNG\r\n\x1a\n" && fs::file_size(file) > 10000;
}

class MakeoverScreenshots : public MakeoverLevel {
protected:
    void shoot(const std::string& name) {
        const fs::path out = fs::path(GLIMMOTO_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(out.parent_path());
        ASSERT_TRUE(game->screenshot(out.string()));
        EXPECT_TRUE(isPng(out)) << out;
    }
};

TEST_F(MakeoverScreenshots, StartingCarAndTheCarMadeOver) {
    shoot("makeover_start.png");
    for (const auto& [c, j] : std::initializer_list<std::pair<int, int>>{
             {2, 4}, {0, 2}, {1, 6}, {3, 3}, {4, 5}, {5, 1}, {6, 2}, {7, 3}})
        choose(c, j);
    tapCategory(5); // the decals' page with its short second page
    flipPage();
    game->advance(1.0); // the burst rains down
    shoot("makeover_done.png");
}

} // namespace
} // namespace makeover_test
