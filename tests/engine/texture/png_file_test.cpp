/*
 * Saves generated pictures as PNG files and checks the result, the reason given and what is left
 * on disk. Successful saves are read back through loadImage; failures come from a device, from
 * names already held by something else or malformed, and from a filesystem too small for the
 * picture. Files are made in a temporary folder for each test that needs one.
 */
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "engine/render/test_assets.h"
#include "engine/texture/png_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The seed is fixed, so equal sizes give equal pictures and a test can call this again for the
// expected pixels. The top byte of each state is used because the low bits of such a generator
// repeat after short periods.
Image noise(int w, int h) {
    Image img{w, h, PixelBuffer(std::size_t(w) * std::size_t(h) * 4, 0)};
    std::uint32_t x = 12345;
    for (auto& b : img.rgba)
        b = std::uint8_t((x = x * 1103515245u + 12345u) >> 24); // incompressible
    return img;
}

TEST(PngFile, SavesAWholePictureThatReadsBack) {
    fixtures::TempDir dir;
    const std::string path = dir.file("out.png");
    std::string why;
    ASSERT_TRUE(savePng(noise(64, 32), path, why)) << why;
    Image back;
    ASSERT_TRUE(loadImage(path, back));
    EXPECT_EQ(back.rgba, noise(64, 32).rgba);
}

// On Linux, /dev/full fails every write for lack of space.
TEST(PngFile, ADeviceInTheFilesPlaceIsAFailure) {
    std::string why;
    EXPECT_FALSE(savePng(noise(8, 8), "/dev/full", why));
    EXPECT_FALSE(why.empty());
}

// A picture only ever replaces a plain file of its own: whatever else holds the name, the file
// behind it keeps its bytes and nothing appears outside the folder.
TEST(PngFile, ReplacesOnlyAPlainFileOfItsOwn) {
    fixtures::TempDir dir;
    const std::string precious = dir.file("precious.sqlite"), away = dir.file("away");
    struct Case {
        std::string name;
        std::function<void(const std::string&)> prepare;
        bool saved;
    };
    // The explicit length 10 keeps the NUL and the "/z" after it in the name; built from the bare
    // literal, the string would end at "cut.png".
    const Case cases[] = {
        {"fresh.png", [](const std::string&) {}, true},
        {"old.png", [](const std::string& p) { fixtures::writeFile(p, "an older picture"); }, true},
        {"hard.png", [&](const std::string& p) { fs::create_hard_link(precious, p); }, false},
        {"soft.png", [&](const std::string& p) { fs::create_symlink(precious, p); }, false},
        {"dangling.png", [&](const std::string& p) { fs::create_symlink(away + "/nothing.png", p); }, false},
        {"folder.png", [](const std::string& p) { fs::create_directory(p); }, false},
        {std::string("cut.png\0/z", 10), [](const std::string&) {}, false},
        {"tab\t.png", [](const std::string&) {}, false},
    };
    for (const Case& c : cases) {
        fixtures::writeFile(precious, "SQLite format 3");
        const std::string path = dir.file(c.name);
        c.prepare(path);
        std::string why;
        EXPECT_EQ(savePng(noise(8, 8), path, why), c.saved) << c.name << ": " << why;
        EXPECT_EQ(fixtures::readFile(precious), "SQLite format 3") << c.name;
        Image back;
        // A refused case passes without a load; only saved ones must read back.
        EXPECT_EQ(!c.saved || loadImage(path, back), true) << c.name;
    }
    EXPECT_FALSE(fs::exists(away)) << "written through a dangling link";
    EXPECT_FALSE(fs::exists(dir.file("cut.png"))) << "the name was cut at its NUL";
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

// A small tmpfs stands in for a full disk; mounting needs root.
TEST(PngFile, AFullDiskIsAFailureAndLeavesNoHalfPicture) {
    fixtures::TempDir dir;
    const fs::path disk = fs::path(dir.path()) / "disk";
    fs::create_directory(disk);
    // The user is checked first, so mount is tried only as root; if it fails even then, the test
    // is skipped too.
    if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a full disk is simulated with a small tmpfs, which needs root";
    std::string why;
    // The pixels take 256 × 256 × 4 = 262144 bytes and hardly compress, so the file cannot fit
    // into 64 KiB.
    const bool saved = savePng(noise(256, 256), (disk / "shot.png").string(), why);
    // This has to be looked up before the unmount, which takes the tmpfs and its files out of
    // view.
    const bool left = fs::exists(disk / "shot.png");
    umount2(disk.c_str(), MNT_DETACH);
    EXPECT_FALSE(saved);
    EXPECT_NE(why.find("space"), std::string::npos) << why;
    EXPECT_FALSE(left);
}

} // namespace
} // namespace engine
