// The generated asset pack against its manifests and against the names the game's code asks
// for: a missing or mis-sized file is a packaging fault that shows up only as an empty sprite.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/render/test_assets.h"
#include "engine/texture/texture.h"

namespace fs = std::filesystem;

namespace {

// The generated files are read from here; kSource below holds the manifests and the game code they
// are held against.
const fs::path kPack = GLIMMOTO_TEST_ASSETS;
const fs::path kSource = GLIMMOTO_SOURCE_DIR;

// One manifest line. What fields holds depends on type: a picture has width, height and shape
// first, a sound its kind and then its seconds, a font its source path, and a particle file may
// end with "embed".
struct Listed {
    // where is "manifest name:line", used only to point a failure at its entry.
    std::string type, file, where;
    std::vector<std::string> fields; // everything after the file name
};

// Cuts a manifest line at white space, with quotes keeping spaces together and a comment ending
// it: picture A.png 10 20 "a b" # note gives five fields, the last being a b.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size())
            break;
        // A # opens a comment at the start of the line, or later when a space or the line's end
        // follows. Something like #ff8800 further along is therefore kept as a field.
        if (line[i] == '#' && (out.empty() || i + 1 == line.size() || line[i + 1] == ' '))
            break;
        std::string field;
        bool quoted = false;
        // Quote marks are dropped and only switch the state, so "" still yields a field, an empty
        // one.
        for (; i < line.size() && (quoted || !std::isspace(static_cast<unsigned char>(line[i]))); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else
                field += line[i];
        }
        out.push_back(field);
    }
    return out;
}

std::string readText(const fs::path& path) {
    return engine::fixtures::readFile(path.string());
}

std::vector<std::string> linesOf(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(readText(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Gathers the entries of all the .txt manifests. Blank lines, comments and lines with a single
// field fall out at the size check, which also makes f[1] and begin() + 2 valid below.
std::vector<Listed> readManifests() {
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(kSource / "assets" / "manifest"))
        if (item.path().extension() == ".txt")
            files.push_back(item.path());
    // Directory order is unspecified; sorting keeps the entries, and so the failures, in the same
    // order from run to run.
    std::sort(files.begin(), files.end());
    std::vector<Listed> entries;
    for (const auto& path : files) {
        const auto lines = linesOf(path);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int number = int(i) + 1;
            auto f = split(lines[i]);
            if (f.size() < 2 || f[0] == "widen") // "widen F" sets how later pictures are drawn
                continue;
            entries.push_back({f[0], f[1], path.filename().string() + ":" + std::to_string(number),
                               std::vector<std::string>(f.begin() + 2, f.end())});
        }
    }
    return entries;
}

// Reads four bytes, lowest first: 22 56 00 00 in hex is 0x5622, or 22050. Each char goes through
// uint8_t because a signed one above 0x7F would fill the upper bits with ones. The caller checks
// that at + 3 is inside the string.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// Reads the manifests once for the whole suite and shares them between the tests, which only see
// them as const.
class AssetPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { entries_ = new std::vector<Listed>(readManifests()); }
    static void TearDownTestSuite() {
        delete entries_;
        entries_ = nullptr;
    }
    static const std::vector<Listed>& entries() { return *entries_; }
    // A fatal failure here keeps the test's body from running. The check for entries matters
    // because the tests loop over them, and most would pass on an empty list without having looked
    // at anything.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kPack / "manifest-sizes.txt")) << "no generated pack in " << kPack;
        ASSERT_FALSE(entries().empty());
    }

private:
    static inline std::vector<Listed>* entries_ = nullptr;
};

// Shapes that fill their whole box; every other shape leaves its corners transparent.
bool fillsTheBox(const std::string& shape) {
    // Only the part before the first + counts; with no + present, find gives npos and substr
    // returns the whole name.
    const std::string first = shape.substr(0, shape.find('+'));
    return first == "rect" || first == "bg" || first == "frame" || first == "strips" || first == "workshop" ||
           first == "tread";
}

// How far apart two pictures of the same size look: the mean difference of their colours over
// the pixels either of them covers, 0 to 255.
double lookApart(const engine::Image& a, const engine::Image& b) {
    // Adds up one value per covered pixel, the mean of its four channel differences, alpha
    // included: differences of 40, 0, 0 and 0 add 10.
    double sum = 0;
    std::size_t covered = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        // Pixels clear in both pictures are left out, or wide empty margins would pull the mean
        // down and hide a real change.
        if (a.rgba[i + 3] == 0 && b.rgba[i + 3] == 0)
            continue;
        ++covered;
        for (std::size_t c = 0; c < 4; ++c)
            sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) / 4.0;
    }
    // Two fully clear pictures cover nothing and count as alike, which also avoids dividing by
    // zero.
    return covered ? sum / double(covered) : 0;
}

TEST_F(AssetPack, PicturesAreRgbaPngsOfTheListedSize) {
    for (const auto& e : entries()) {
        if (e.type != "picture")
            continue;
        SCOPED_TRACE(e.where + " " + e.file);
        engine::Image image;
        ASSERT_TRUE(engine::loadImage((kPack / e.file).string(), image));
        EXPECT_EQ(image.width, std::stoi(e.fields.at(0)));
        EXPECT_EQ(image.height, std::stoi(e.fields.at(1)));
        const std::string bytes = readText(kPack / e.file);
        ASSERT_GT(bytes.size(), 26u);
        // Byte 25 of a PNG is the colour type: 8 bytes of signature, 8 of chunk length and name, 8
        // of width and height and one of bit depth come before it. Type 6 is RGBA.
        EXPECT_EQ(bytes[25], 6) << "not an RGBA PNG";
        if (!fillsTheBox(e.fields.at(2))) {
            // Index 3 is the alpha of the first pixel, so one corner stands for all four.
            EXPECT_EQ(image.rgba[3], 0) << "corner not transparent";
        }
        // Looks at alpha alone, every fourth byte from index 3, and stops at the first pixel that
        // shows.
        bool anyInk = false;
        for (std::size_t i = 3; i < image.rgba.size() && !anyInk; i += 4)
            anyInk = image.rgba[i] > 0;
        // An entry whose fourth field is nine characters long may be wholly transparent.
        EXPECT_TRUE(anyInk || e.fields.at(3).size() == 9) << "picture is empty";
    }
}

// Each change a child must notice: the picture before and the one after.
TEST_F(AssetPack, DamagedAndRepairedPicturesAreEasyToTellApart) {
    const std::pair<const char*, const char*> pairs[] = {
        {"TR_FlatWheel.png", "CW_Tyre.png"},     // the tyre level's damaged wheel, and mended
        {"TR_HoleDark.png", "TR_HoleLight.png"}, // hole with the screw in, and cleaned
        {"TR_Cream1.png", "TR_Cream2.png"},      // cream put on, and set
        {"EV_Wire_1_0.png", "EV_Wire_1_1.png"},  // torn and joined cable
        {"EV_Wire_2_0.png", "EV_Wire_2_1.png"},
        {"EV_PR_Part_1_0.png", "EV_PR_Part_1_1.png"},   // cracked and patched pipe
        {"EV_BonetScroo_0.png", "EV_BonetScroo_1.png"}, // bonnet screw in and out
    };
    for (const auto& [before, after] : pairs) {
        SCOPED_TRACE(std::string(before) + " / " + after);
        engine::Image a, b;
        ASSERT_TRUE(engine::loadImage((kPack / before).string(), a));
        ASSERT_TRUE(engine::loadImage((kPack / after).string(), b));
        // lookApart walks both buffers by the same index, which matches pixels up only when the
        // sizes are equal.
        if (a.width != b.width || a.height != b.height)
            continue; // a different size is a different picture
        EXPECT_GT(lookApart(a, b), 12.0) << "the two look nearly alike";
    }
}

TEST_F(AssetPack, SoundsArePcmWavOfTheListedLength) {
    for (const auto& e : entries()) {
        if (e.type != "sound")
            continue;
        SCOPED_TRACE(e.where + " " + e.file);
        const std::string b = readText(kPack / e.file);
        // The offsets below are those of a plain 44-byte WAV header; this check keeps the reads
        // inside the file.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(b.substr(8, 4), "WAVE");
        EXPECT_EQ(le16(b, 20), 1) << "not PCM";
        EXPECT_EQ(le16(b, 22), 1) << "not mono";
        EXPECT_EQ(le32(b, 24), 22050u);
        EXPECT_EQ(le16(b, 34), 16);
        // Fatal, because the length at 40 and the samples from 44 on mean something only if the
        // data chunk starts right here.
        ASSERT_EQ(b.substr(36, 4), "data");
        const std::uint32_t bytes = le32(b, 40);
        // The samples must run to the very end of the file, with no chunk after them. This also
        // keeps sample() below within the string.
        ASSERT_EQ(bytes + 44, b.size());
        // Mono 16-bit sound has two bytes a sample, so 44100 bytes last one second. The listed
        // length may differ by one sample.
        const double seconds = bytes / 2.0 / 22050.0;
        EXPECT_NEAR(seconds, std::stod(e.fields.at(1)), 1.0 / 22050);

        // Looped sounds must join without a click: the step from the last sample back to the
        // first is no bigger than any step inside the sound.
        const std::string& kind = e.fields.at(0);
        if (kind == "loop" || kind == "music") {
            // The cast to int16_t restores the sign: bytes FF FF are -1, not 65535.
            auto sample = [&](std::size_t i) { return int(std::int16_t(le16(b, 44 + 2 * i))); };
            const std::size_t n = bytes / 2;
            int largest = 0;
            for (std::size_t i = 1; i < n; ++i)
                largest = std::max(largest, std::abs(sample(i) - sample(i - 1)));
            // Samples 0, 5, 8, 4 have a largest step of 5 and a seam of 4, so they pass; ending on
            // 8 the seam would be 8 and fail.
            EXPECT_LE(std::abs(sample(0) - sample(n - 1)), largest) << "loop seam jumps";
        }
    }
}

TEST_F(AssetPack, ParticleFilesLoadWithTheirTexture) {
    // Set once any file carries its picture inline, so the comparison below cannot go unused
    // without the test failing.
    bool embedded = false;
    for (const auto& e : entries()) {
        if (e.type != "particle")
            continue;
        SCOPED_TRACE(e.where + " " + e.file);
        engine::ParticleConfig config;
        std::string why;
        ASSERT_TRUE(engine::parseParticlePlist(readText(kPack / e.file), config, why)) << why;
        EXPECT_GT(config.maxParticles, 0);
        EXPECT_EQ(config.blend, engine::BlendMode::Additive);
        EXPECT_TRUE(fs::exists(kPack / config.textureFile)) << config.textureFile;
        const bool embeds = !e.fields.empty() && e.fields.back() == "embed";
        EXPECT_EQ(bool(config.texture), embeds) << why;
        if (config.texture) {
            embedded = true;
            engine::Image onDisk;
            ASSERT_TRUE(engine::loadImage((kPack / config.textureFile).string(), onDisk));
            // The inline picture must match the separate file pixel for pixel, so that both ways
            // of loading show the same particle.
            EXPECT_EQ(config.texture->image().rgba, onDisk.rgba);
        }
    }
    EXPECT_TRUE(embedded) << "no particle file carries its picture inline";
}

TEST_F(AssetPack, FontsAreCopiesOfTheirSource) {
    for (const auto& e : entries()) {
        if (e.type != "font")
            continue;
        SCOPED_TRACE(e.where + " " + e.file);
        // Compared byte for byte; the source path is used as the manifest gives it, without
        // kSource in front.
        EXPECT_EQ(readText(kPack / e.file), readText(e.fields.at(0)));
    }
}

TEST_F(AssetPack, SizesFileListsEveryFileWithItsSize) {
    std::map<std::string, std::vector<std::string>> listed;
    for (const auto& line : linesOf(kPack / "manifest-sizes.txt")) {
        auto f = split(line);
        // Lines with fewer than two fields carry no size and are passed over.
        if (f.size() >= 2)
            listed[f[0]] = std::vector<std::string>(f.begin() + 1, f.end());
    }
    // With each entry looked up below, equal counts mean the sizes file has no extra names. A file
    // listed twice in the manifests also fails here, since the map holds it once.
    EXPECT_EQ(listed.size(), entries().size());
    for (const auto& e : entries()) {
        SCOPED_TRACE(e.where + " " + e.file);
        auto it = listed.find(e.file);
        ASSERT_NE(it, listed.end());
        ASSERT_FALSE(it->second.empty());
        EXPECT_EQ(it->second[0], e.type);
        if (e.type == "picture") {
            ASSERT_EQ(it->second.size(), 3u);
            // Width and height are compared as text, so both files must write the numbers alike; a
            // sound's seconds are compared as numbers, to a millisecond.
            EXPECT_EQ(it->second[1], e.fields.at(0));
            EXPECT_EQ(it->second[2], e.fields.at(1));
        } else if (e.type == "sound") {
            ASSERT_EQ(it->second.size(), 2u);
            EXPECT_NEAR(std::stod(it->second[1]), std::stod(e.fields.at(1)), 0.001);
        }
    }
}

TEST_F(AssetPack, StaysSmall) {
    std::uintmax_t total = 0;
    // Counts the files directly in the pack folder, without going into folders below it; the limit
    // is 15 MiB.
    for (const auto& item : fs::directory_iterator(kPack))
        if (item.is_regular_file())
            total += item.file_size();
    EXPECT_LT(total, 15u * 1024 * 1024);
}

// ---- Names the game asks for ----

struct Format {
    const char* text;
    int from, to;     // the %d range (first %d for two-number formats)
    int secondTo = 0; // two-number formats: the second %d runs 1..secondTo (see counts below)
};

// Names built from a number at run time, with the ranges the game uses them for.
const std::vector<Format>& knownFormats() {
    // Built once and returned by reference, so begin() and end() taken from separate calls belong
    // to the same vector.
    static const std::vector<Format> formats{
        {"Appreciation%d.mp3", 2, 14},      {"Sparkle_%d.mp3", 2, 4},
        {"LS_Level_%d.png", 1, 5},          {"CW_Dirt_0%d.png", 1, 4},
        {"CW_PanelTool%d.png", 1, 6},       {"CW_UseTool%d.png", 1, 6},
        {"EV_CV_Cable_%d_0.png", 1, 2},     {"EV_LR_Back_%d.png", 1, 3},
        {"EV_LR_Front_%d.png", 1, 3},       {"EV_LR_Move_%d.png", 1, 3},
        {"EV_PR_Part_%d_0.png", 1, 4},      {"EV_PR_Part_%d_1.png", 1, 4},
        {"EV_PanelTool_%d.png", 1, 5},      {"EV_UseTool_%d.png", 1, 5},
        {"EV_WeldingDirt_%d.png", 1, 3},    {"Leve3_PanelTool%d.png", 1, 6},
        {"Level3_ColorInjury%d.png", 1, 2}, {"Level3_UseTool%d.png", 1, 6},
        {"CV_Thumb_%d_1.png", 1, 8},        {"CV_UseItem_%d_1.png", 1, 8},
        {"CV_Thumb_%d_%d.png", 1, 8, 9},    {"CV_UseItem_%d_%d.png", 1, 8, 9},
    };
    return formats;
}

// Makeover categories 6 and 7 have eight items, the others nine.
int itemsOf(int category) {
    return category == 6 || category == 7 ? 8 : 9;
}

// Fills the first %d with a and a second one, if there is one, with b. The text must hold at least
// one plain %d, as replace throws when find comes back with npos.
std::string expand(const std::string& format, int a, int b) {
    std::string out = format;
    out.replace(out.find("%d"), 2, std::to_string(a));
    if (auto at = out.find("%d"); at != std::string::npos)
        out.replace(at, 2, std::to_string(b));
    return out;
}

std::vector<std::string> expansions(const Format& f) {
    std::vector<std::string> names;
    for (int a = f.from; a <= f.to; ++a) {
        if (f.secondTo == 0) {
            names.push_back(expand(f.text, a, 0));
            continue;
        }
        // The smaller bound wins: category 6 stops at item 8 and category 8 goes on to 9.
        for (int b = 1; b <= std::min(f.secondTo, itemsOf(a)); ++b)
            names.push_back(expand(f.text, a, b));
    }
    return names;
}

// Whether a file name could come from a printf format with integer fields.
bool fitsFormat(const std::string& file, const std::string& format) {
    // Special characters are escaped first, so that a dot matches only a dot. Done after the next
    // step, this would also escape the brackets of [0-9]+.
    std::string pattern = std::regex_replace(format, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    // Foo_%02d.png becomes Foo_[0-9]+\.png. The width is not enforced, so Foo_7.png would fit as
    // well.
    pattern = std::regex_replace(pattern, std::regex("%0?[0-9]*[di]"), "[0-9]+");
    return std::regex_match(file, std::regex(pattern));
}

// String literals naming a picture, sound, particle file or font.
std::set<std::string> namesInGameCode() {
    // The text between the quotes may hold no quote, backslash or line break, so a match stays
    // within one line and literals with escapes are not picked up. Group 1 is the name without its
    // quotes.
    static const std::regex literal(R"re("([^"\\\n]*\.(png|mp3|plist|ttf))")re");
    std::set<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(kSource / "game")) {
        // Names that appear only in headers are not collected.
        if (item.path().extension() != ".cpp")
            continue;
        const std::string text = readText(item.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            if (name.find(": ") == std::string::npos)
                names.insert(name); // not a log line
        }
    }
    return names;
}

TEST_F(AssetPack, EveryFileTheGameNamesIsInThePack) {
    std::set<std::string> packed;
    for (const auto& item : fs::directory_iterator(kPack))
        packed.insert(item.path().filename().string());
    for (const auto& name : namesInGameCode()) {
        if (name.find("HomeScreen.png") != std::string::npos)
            continue; // the title's screenshot, written at run time
        SCOPED_TRACE(name);
        // A name without a % is looked up as it is. One with a % is tried against knownFormats,
        // where every expansion must exist, and only then falls back to the looser check by shape.
        if (name.find('%') == std::string::npos) {
            EXPECT_TRUE(packed.count(name)) << "named in game code but not in the pack";
            continue;
        }
        auto known = std::find_if(knownFormats().begin(), knownFormats().end(),
                                  [&](const Format& f) { return name == f.text; });
        if (known != knownFormats().end()) {
            for (const auto& expanded : expansions(*known))
                EXPECT_TRUE(packed.count(expanded)) << expanded << " missing from the pack";
            continue;
        }
        // A format of unknown range: at least one file of its shape must exist.
        EXPECT_TRUE(std::any_of(packed.begin(), packed.end(), [&](const std::string& f) {
            return fitsFormat(f, name);
        })) << "no file in the pack fits this format";
    }
}

// A plain TEST without the fixture: it checks the helpers alone and needs no generated pack.
TEST(AssetNames, FormatsExpandOverTheirWholeRange) {
    const auto praise = expansions({"Appreciation%d.mp3", 2, 14});
    EXPECT_EQ(praise.front(), "Appreciation2.mp3");
    EXPECT_EQ(praise.back(), "Appreciation14.mp3");
    // Both ends count: 14 - 2 + 1 = 13.
    EXPECT_EQ(praise.size(), 13u);
    const auto thumbs = expansions({"CV_Thumb_%d_%d.png", 1, 8, 9});
    // Six categories of nine and two of eight: 54 + 16 = 70 names.
    EXPECT_EQ(thumbs.size(), 9u * 6 + 8u * 2);
    EXPECT_EQ(thumbs.back(), "CV_Thumb_8_9.png");
    EXPECT_EQ(std::count(thumbs.begin(), thumbs.end(), "CV_Thumb_6_9.png"), 0);

    struct Case {
        const char *file, *format;
        bool fits;
    };
    // FooX1.png is the case for escaping: an unescaped dot in the format would match the X.
    const Case cases[] = {
        {"Foo_12.png", "Foo_%d.png", true}, {"Foo_07.png", "Foo_%02d.png", true},
        {"Foo_.png", "Foo_%d.png", false},  {"FooX1.png", "Foo.%d.png", false},
        {"A_1_2.png", "A_%d_%d.png", true}, {"A_1_2.mp3", "A_%d_%d.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitsFormat(c.file, c.format), c.fits) << c.file << " / " << c.format;
}

} // namespace
