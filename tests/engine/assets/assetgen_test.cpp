// glimmoto-assetgen as the build runs it: a good manifest folder gives the same pack every
// time; a bad line stops the build with "manifest FILE:LINE: why".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/test_assets.h"
#include "engine/texture/texture.h"

namespace fs = std::filesystem;

namespace {

// The generator comes from the build tree named at compile time, and the font by an absolute path,
// because the generator refuses a relative font source.
const std::string kGenerator = std::string(GLIMMOTO_BINARY_DIR) + "/assets/glimmoto-assetgen";
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string readText(const fs::path& path) {
    return engine::fixtures::readFile(path.string());
}

// Gives each test a scratch folder with an empty manifest subfolder, then runs the real generator
// as a child process. A test calls write for its manifests first and run after that; errors holds
// the output of the latest run.
class AssetGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGenerator)) << kGenerator;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep tests that run side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("glimmoto-assetgen-" + std::to_string(getpid()) + "-" + info->name());
        // Process ids come round again, so a folder left by a killed run could otherwise slip old
        // manifests into this one.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "manifest");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before run starts the generator. Writing the same name again replaces the old
        // content.
        std::ofstream(dir_ / "manifest" / name) << text;
    }

    // Runs the generator; returns its exit status and leaves its error output in errors.
    int run(const std::string& out) {
        // The command goes through the shell unquoted, so these paths must hold no spaces. File
        // names with spaces appear just inside the manifests, where the generator itself reads the
        // quotes.
        const std::string command = kGenerator + " --manifest-dir " + (dir_ / "manifest").string() +
                                    " --font " + kFont + " --out " + (dir_ / out).string() +
                                    " >/dev/null 2>" + (dir_ / "errors").string();
        const int status = std::system(command.c_str());
        errors = readText(dir_ / "errors");
        // std::system returns a wait status, not the exit code, so it has to be unpacked. A run
        // that did not exit normally gives -1 and cannot pass for the expected failure status 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    std::string errors;
};

TEST_F(AssetGenerator, WritesTheSamePackEveryTime) {
    write("a.txt", "# pictures\n"
                   "picture \"more apps.png\" 90 90 button #3399ff label=\"more apps\"\n"
                   "picture glow.png 32 32 glow #ffffff80   # half-transparent white\n"
                   "\n"
                   "sound \"Towel Rub.mp3\" rub 0.3\n");
    write("c.txt", "widen 1.25\n"
                   "picture hammer.png 110 110 button+hammer #ffb74d #90a4ae\n"
                   "picture wheel.png 150 150 wheel #d8dce4 widen=1\n"
                   "picture wall.png 300 200 workshop #d9c7a7 window=100,50,80,100\n"
                   "sound Great.mp3 speech 1.2 text=\"Great!\"\n"
                   "sound knock.mp3 knock 0.3\n");
    // Both particle entries use glow.png, a picture listed in a.txt, so textures are looked up
    // over the whole pack and not just within one manifest.
    write("b.txt", "particle spark.plist sparks glow.png embed\n"
                   "particle plain.plist burst glow.png\n"
                   "font \"Marker Felt.ttf\" " +
                       kFont + "\n");
    ASSERT_EQ(run("one"), 0) << errors;
    ASSERT_EQ(run("two"), 0) << errors;
    for (const char* name :
         {"more apps.png", "glow.png", "Towel Rub.mp3", "spark.plist", "plain.plist", "Marker Felt.ttf",
          "manifest-sizes.txt", "hammer.png", "wheel.png", "wall.png", "Great.mp3", "knock.mp3"}) {
        SCOPED_TRACE(name);
        const std::string first = readText(dir_ / "one" / name);
        // Two empty files would compare equal, so the content is checked before the comparison.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, readText(dir_ / "two" / name));
    }
    // The embed word at the end of the spark.plist line is what puts the texture data into the
    // file; plain.plist lacks the word and must lack the data.
    EXPECT_NE(readText(dir_ / "one" / "spark.plist").find("<key>textureImageData</key>"), std::string::npos);
    EXPECT_EQ(readText(dir_ / "one" / "plain.plist").find("textureImageData"), std::string::npos);
    const std::string sizes = readText(dir_ / "one" / "manifest-sizes.txt");
    // In the size list a name with spaces stays in double quotes and others stand bare. Sound
    // lengths are seconds with three decimals, so 0.3 reads 0.300.
    EXPECT_NE(sizes.find("\"more apps.png\" picture 90 90"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("\"Towel Rub.mp3\" sound 0.300"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Great.mp3 sound 1.200"), std::string::npos) << "speech keeps its length: " << sizes;
    // The window is see-through, the wall round it is not.
    engine::Image wall;
    ASSERT_TRUE(engine::loadImage((dir_ / "one" / "wall.png").string(), wall));
    // Pixels are stored row by row, four bytes each with alpha last. For (140, 100) in the 300
    // wide wall that is (100 * 300 + 140) * 4 + 3 = 120563.
    auto alpha = [&](int x, int y) {
        return wall.rgba[(std::size_t(y) * std::size_t(wall.width) + std::size_t(x)) * 4 + 3];
    };
    // The window spans x 100 to 180 and y 50 to 150, so (140, 100) is its centre, while (20, 20)
    // lies in the wall.
    EXPECT_EQ(alpha(140, 100), 0);
    EXPECT_EQ(alpha(20, 20), 255);
    // Spoken words are more than silence.
    const std::string speech = readText(dir_ / "one" / "Great.mp3");
    int loud = 0;
    // Reads 16-bit little-endian samples from byte 44 on. Going through uint8_t stops a low byte
    // of 128 or more from sign-extending over the high one. Bytes 00 F0 make 0xF000, which is
    // -4096 as int16_t and counts as loud.
    for (std::size_t i = 44; i + 1 < speech.size(); i += 2)
        loud +=
            std::abs(int(std::int16_t(std::uint8_t(speech[i]) | std::uint8_t(speech[i + 1]) << 8))) > 3000;
    EXPECT_GT(loud, 2000) << "no voice in the praise";
}

TEST_F(AssetGenerator, RejectsBadLinesWithTheirPlace) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Each reason is searched for as a piece of the error output, so it may be just the start of
    // the full message. In the window case 5 + 10 = 15 runs past the 10 pixel picture; in the work
    // case y = 50 lies below a picture 40 high.
    const Case cases[] = {
        {"picture a.png 10 10 hexagon #ffffff", "unknown shape hexagon"},
        {"picture a.png 10 10 rect #ggg000", "bad colour #ggg000"},
        {"picture a.png 0 10 rect #ffffff", "picture size"},
        {"picture a.png 10 10 rect", "picture needs"},
        {"picture a.jpg 10 10 rect #ffffff", "picture file a.jpg must end in .png"},
        {"picture \"a b.png 10 10 rect #ffffff", "unclosed double quote"},
        {"picture ../a.png 10 10 rect #ffffff", "bad file name"},
        {"picture a.png 10 10 rect #ffffff #000000 extra", "unexpected field extra"},
        {"sound a.mp3 bang 1", "unknown sound kind bang"},
        {"sound a.mp3 tap -1", "sound length"},
        {"particle a.plist fireworks", "unknown particle preset fireworks"},
        {"particle a.plist burst nowhere.png", "texture nowhere.png is not a picture of the pack"},
        {"font a.ttf fonts/x.ttf", "font source must be an absolute path"},
        {"texture a.png", "unknown entry type texture"},
        {"picture a.png 10 10 button+kettle #ffffff", "unknown shape kettle"},
        {"picture a.png 10 10 rect #ffffff widen=9", "widen wants a factor"},
        {"picture a.png 10 10 rect #ffffff window=5,5,10,10", "window wants X,Y,W,H inside the picture"},
        {"sound a.mp3 speech 1", "a speech sound, and only a speech sound"},
        {"sound a.mp3 tap 1 text=\"Hi\"", "a speech sound, and only a speech sound"},
        {"widen lots", "widen wants one factor"},
        {"picture a.png 40 40 hammer #ffffff work=20,50", "work wants X,Y inside the picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        write("bad.txt", std::string("# a comment\n") + c.line + "\n");
        EXPECT_EQ(run("out"), 1);
        EXPECT_NE(errors.find(std::string("manifest bad.txt:2: ") + c.why), std::string::npos) << errors;
    }
}

TEST_F(AssetGenerator, RejectsAFileNamedInTwoManifests) {
    write("a.txt", "picture x.png 10 10 rect #ffffff\n");
    // The leading blank line counts too, hence b.txt:2. The clash is between a sound and a
    // picture, so names are shared by all entry types in the pack.
    write("b.txt", "\nsound x.png tap 0.1\n");
    EXPECT_EQ(run("out"), 1);
    EXPECT_NE(errors.find("manifest b.txt:2: x.png is already named at manifest a.txt:1"), std::string::npos)
        << errors;
    // A failed run must not leave a size list behind.
    EXPECT_FALSE(fs::exists(dir_ / "out" / "manifest-sizes.txt"));
}

TEST_F(AssetGenerator, RejectsAnEmptyFolder) {
    // SetUp has made the manifest folder, so the complaint is about an existing folder without
    // manifests.
    EXPECT_EQ(run("out"), 1);
    EXPECT_NE(errors.find("no .txt manifest"), std::string::npos) << errors;
}

} // namespace
