/*
 * Round-trips a generated picture through savePng and loadImage, then makes saving fail in two
 * ways: onto a device that takes no data and onto a mount too small for the picture. Both failures
 * have to fill in the reason string, and the small mount must not be left with a file.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "engine/render/test_assets.h"
#include "engine/texture/png_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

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

TEST(PngFile, ADeviceInTheFilesPlaceIsAFailure) {
    std::string why;
    EXPECT_FALSE(savePng(noise(8, 8), "/dev/full", why));
    EXPECT_FALSE(why.empty());
}

// A small tmpfs stands in for a full disk; mounting needs root.
TEST(PngFile, AFullDiskIsAFailureAndLeavesNoHalfPicture) {
    fixtures::TempDir dir;
    const fs::path disk = fs::path(dir.path()) / "disk";
    fs::create_directory(disk);
    if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a full disk is simulated with a small tmpfs, which needs root";
    std::string why;
    // The picture is 256 x 256 x 4 = 262144 bytes of noise, against the 65536 the mount holds, so
    // the write has to run out of room.
    const bool saved = savePng(noise(256, 256), (disk / "shot.png").string(), why);
    const bool left = fs::exists(disk / "shot.png");
    // The existence check has to come before this, since detaching takes the mount's files out of
    // view.
    umount2(disk.c_str(), MNT_DETACH);
    EXPECT_FALSE(saved);
    EXPECT_NE(why.find("space"), std::string::npos) << why;
    EXPECT_FALSE(left);
}

} // namespace
} // namespace engine
