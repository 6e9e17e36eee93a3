// Every scene opens and draws when each of its pictures is as large as a picture may be: the
// decoded pixels stay inside the budget and nothing on the picture path aborts, even under an
// address-space limit of 3 GB.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "engine/director/director.h"
#include "engine/texture/texture_cache.h"
#include "game/toolkit/level_table.h"
#include "hosts/headless/headless_game.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // its shadow memory alone is larger than the limit
#else
constexpr bool kSanitized = false;
#endif

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xff);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, std::uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A 4096 × 4096 RGBA picture of one colour: 64 MiB decoded from a file of under 100 KB.
std::string largestPicture() {
    constexpr std::uint32_t side = 4096;
    std::string row(1 + side * 4, '\0');
    for (std::uint32_t x = 0; x < side; ++x)
        row.replace(1 + x * 4, 4, "\xc8\x3c\x28\xff");
    std::string raw;
    raw.reserve(row.size() * side);
    for (std::uint32_t y = 0; y < side; ++y)
        raw += row;
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9);
    packed.resize(packedSize);
    std::string header;
    put32(header, side);
    put32(header, side);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

TEST(PictureMemory, EverySceneOpensWithLargestPicturesUnderAnAddressSpaceLimit) {
    const fs::path big = fs::temp_directory_path() / ("glimmoto-big-pictures-" + std::to_string(::getpid()));
    fs::remove_all(big);
    fs::create_directories(big);
    std::ofstream(big / "big.png", std::ios::binary) << largestPicture();
    // Every picture of the pack, by hard link to one file; the rest of the pack as it is.
    for (const auto& entry : fs::recursive_directory_iterator(GLIMMOTO_TEST_ASSETS)) {
        if (entry.path().extension() != ".png")
            continue;
        const fs::path to = big / fs::relative(entry.path(), GLIMMOTO_TEST_ASSETS);
        fs::create_directories(to.parent_path());
        fs::create_hard_link(big / "big.png", to);
    }

    auto openEveryScene = [&] {
        if (!kSanitized) {
            const rlimit limit{3'000'000ull * 1024, 3'000'000ull * 1024}; // ulimit -v 3000000
            setrlimit(RLIMIT_AS, &limit);
        }
        headless::HeadlessGame game;
        game.launch();
        auto& director = engine::Director::instance();
        director.filePaths().setAssetRoots({big.string(), GLIMMOTO_TEST_ASSETS});
        std::vector<SceneFactory> scenes;
        for (const LevelRow& row : levelTable())
            scenes.push_back(row.create);
        for (const MenuRow& row : menuTable())
            scenes.push_back(row.create);
        if (kSanitized) { // no limit there, and each picture drawn costs seconds: one level, one menu
            director.textureCache().setMemoryBudget(std::size_t(128) << 20);
            scenes = {levelTable().front().create, menuTable().front().create};
        }
        for (SceneFactory create : scenes) {
            director.replaceScene(create());
            game.advance(2.5);
            if (!game.screenshot((big / "shot.png").string()))
                std::_Exit(2);
            if (director.textureCache().decodedBytes() > director.textureCache().memoryBudget())
                std::_Exit(3);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(openEveryScene(), ::testing::ExitedWithCode(0), "");
    fs::remove_all(big);
}

} // namespace
