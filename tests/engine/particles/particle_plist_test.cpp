/*
 * Checks the parser that turns a particle property list into a ParticleConfig. Small helpers build
 * the XML text, the first tests compare parsed fields with the keys that went in, and a
 * parameterised suite feeds it damaged input. Two kinds of trouble are kept apart: a bad file
 * makes the parser return false and leaves the config alone, while a bad embedded picture costs
 * just the texture and still returns true. In both cases the reason text is filled in.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "engine/render/test_assets.h"

namespace engine::fixtures {
namespace {

// Adds the XML declaration and the DOCTYPE that such files carry, so the parser has to get past
// both before it meets the dict.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

// to_string writes six decimals, so 0.8 arrives as "0.800000"; that is ample for the float
// comparisons below.
std::string real(const std::string& key, double v) {
    return "<key>" + key + "</key><real>" + std::to_string(v) + "</real>";
}

TEST(ParticlePlist, ReadsTheKeysEditorsWrite) {
    // The last two entries are keys the config has no field for. The array matters most: it has to
    // be skipped whole, with the number inside it not taken for a value of the dict.
    const std::string xml = plist(
        "<key>emitterType</key><integer>0</integer><key>maxParticles</key><integer>150</integer>" +
        real("duration", -1) + real("particleLifespan", 0.8) + real("particleLifespanVariance", 0.2) +
        real("angle", 45) + real("angleVariance", 10) + real("speed", 120) + real("speedVariance", 30) +
        real("gravityx", 5) + real("gravityy", -200) + real("radialAcceleration", 7) +
        real("radialAccelVariance", 2) + real("tangentialAcceleration", -3) +
        real("tangentialAccelVariance", 1) + real("startParticleSize", 32) +
        real("startParticleSizeVariance", 4) + real("finishParticleSize", 8) +
        real("finishParticleSizeVariance", 2) + real("rotationStart", 10) + real("rotationStartVariance", 5) +
        real("rotationEnd", 90) + real("rotationEndVariance", 15) + real("startColorRed", 1) +
        real("startColorGreen", 0.5) + real("startColorBlue", 0.25) + real("startColorAlpha", 0.75) +
        real("startColorVarianceRed", 0.1) + real("startColorVarianceAlpha", 0.2) +
        real("finishColorRed", 0) + real("finishColorGreen", 0.2) + real("finishColorBlue", 1) +
        real("finishColorAlpha", 0) + real("finishColorVarianceBlue", 0.3) +
        real("sourcePositionVariancex", 12) + real("sourcePositionVariancey", 6) +
        "<key>blendFuncSource</key><integer>770</integer>"
        "<key>blendFuncDestination</key><integer>1</integer>"
        "<key>textureFileName</key><string>spark.png</string>"
        "<key>configName</key><string>ignored</string><key>someArray</key><array><real>1</real></array>");
    ParticleConfig c;
    std::string why;
    ASSERT_TRUE(parseParticlePlist(xml, c, why)) << why;
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
    EXPECT_EQ(c.maxParticles, 150);
    EXPECT_EQ(c.duration, -1);
    EXPECT_FLOAT_EQ(c.life, 0.8f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.2f);
    EXPECT_FLOAT_EQ(c.angle, 45);
    EXPECT_FLOAT_EQ(c.angleVar, 10);
    EXPECT_FLOAT_EQ(c.speed, 120);
    EXPECT_FLOAT_EQ(c.speedVar, 30);
    // Two separate keys, gravityx and gravityy, fill one vector.
    EXPECT_EQ(c.gravity, (Vec2{5, -200}));
    EXPECT_FLOAT_EQ(c.radialAccel, 7);
    EXPECT_FLOAT_EQ(c.radialAccelVar, 2);
    EXPECT_FLOAT_EQ(c.tangentialAccel, -3);
    EXPECT_FLOAT_EQ(c.tangentialAccelVar, 1);
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.startSizeVar, 4);
    EXPECT_FLOAT_EQ(c.endSize, 8);
    EXPECT_FLOAT_EQ(c.endSizeVar, 2);
    EXPECT_FLOAT_EQ(c.startSpin, 10);
    EXPECT_FLOAT_EQ(c.startSpinVar, 5);
    EXPECT_FLOAT_EQ(c.endSpin, 90);
    EXPECT_FLOAT_EQ(c.endSpinVar, 15);
    EXPECT_EQ(c.startColor, (Color4F{1, 0.5f, 0.25f, 0.75f}));
    // The file gives variance for red and alpha alone, so green and blue stay at 0.
    EXPECT_EQ(c.startColorVar, (Color4F{0.1f, 0, 0, 0.2f}));
    EXPECT_EQ(c.endColor, (Color4F{0, 0.2f, 1, 0}));
    EXPECT_EQ(c.endColorVar, (Color4F{0, 0, 0.3f, 0}));
    EXPECT_EQ(c.sourcePositionVar, (Vec2{12, 6}));
    // The pair 770 and 1 means additive. The radius test gives destination 771 without a source
    // and gets Alpha.
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_EQ(c.textureFile, "spark.png");
    // The parser only notes the file name; with no embedded data it creates no texture.
    EXPECT_FALSE(c.texture);
}

TEST(ParticlePlist, RadiusModeKeys) {
    // Here the type and the count are written as real, where the gravity test uses integer; both
    // tags have to be accepted.
    const std::string xml =
        plist("<key>emitterType</key><real>1</real><key>maxParticles</key><real>40</real>" +
              real("maxRadius", 100) + real("maxRadiusVariance", 10) + real("minRadius", 5) +
              real("minRadiusVariance", 1) + real("rotatePerSecond", 180) +
              real("rotatePerSecondVariance", 20) + "<key>blendFuncDestination</key><integer>771</integer>");
    ParticleConfig c;
    std::string why;
    ASSERT_TRUE(parseParticlePlist(xml, c, why)) << why;
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Radius);
    EXPECT_FLOAT_EQ(c.maxRadius, 100);
    EXPECT_FLOAT_EQ(c.maxRadiusVar, 10);
    EXPECT_FLOAT_EQ(c.minRadius, 5);
    EXPECT_FLOAT_EQ(c.minRadiusVar, 1);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 180);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVar, 20);
    EXPECT_EQ(c.blend, BlendMode::Alpha);
}

struct Broken {
    // Becomes part of the test's name, so it may hold no spaces or punctuation.
    const char* name;
    std::string xml;
};

class BrokenPlist : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenPlist, IsRejectedWithAReason) {
    ParticleConfig c;
    c.maxParticles = 7; // untouched on failure
    std::string why;
    // The config starts with a value of its own, so a parser that wrote fields before finding the
    // error would be caught by the last check.
    EXPECT_FALSE(parseParticlePlist(GetParam().xml, c, why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(c.maxParticles, 7);
}

// A complete file, needed here so that its first half can serve as the truncated case.
const std::string kValid =
    plist("<key>maxParticles</key><integer>50</integer>" + real("particleLifespan", 1) + real("speed", 10));

// The cases move from text that is no XML, through a wrong root and unpaired keys and values, to
// numbers that read well but cannot be used. 1e12 is one of these: it is a finite number, yet more
// than a 32-bit int can hold.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenPlist,
    ::testing::Values(Broken{"Empty", ""}, Broken{"Truncated", kValid.substr(0, kValid.size() / 2)},
                      Broken{"NotXml", "maxParticles = 50"}, Broken{"ArrayRoot", "<plist><array/></plist>"},
                      Broken{"NoMaxParticles", plist(real("speed", 3))},
                      Broken{"KeyWithoutValue", plist("<key>maxParticles</key>")},
                      Broken{"ValueWithoutKey", plist("<real>3</real>")},
                      Broken{"NotANumber", plist("<key>maxParticles</key><real>lots</real>")},
                      Broken{"NotFinite",
                             plist("<key>maxParticles</key><real>10</real><key>speed</key><real>nan</real>")},
                      Broken{"NegativeCount", plist("<key>maxParticles</key><integer>-5</integer>")},
                      Broken{"HugeCount", plist("<key>maxParticles</key><real>1e12</real>")}),
    [](const ::testing::TestParamInfo<Broken>& param) { return std::string(param.param.name); });

// Builds real PNG bytes through a temporary folder and wraps encoded text in a minimal plist, so
// that the tests differ only in how the picture data is packed or damaged.
class EmbeddedTexture : public ::testing::Test {
protected:
    // A 4 x 2 picture: red on the top row, blue below.
    std::string pngBytes() {
        const std::string path = dir.file("t.png");
        // y counts from the top row. Two colours and two alpha values make swapped rows or
        // channels show up.
        writePng(path, 4, 2, [](int, int y) {
            return y == 0 ? Color4{255, 0, 0, 255} : Color4{0, 0, 255, 128};
        });
        return readFile(path);
    }
    // Expects success whatever the data is like, because picture trouble must not fail the file.
    // The caller then looks at the texture and at why, which carries the complaint.
    ParticleConfig parse(const std::string& data, std::string& why) {
        ParticleConfig c;
        EXPECT_TRUE(parseParticlePlist(plist("<key>maxParticles</key><integer>5</integer>"
                                             "<key>textureFileName</key><string>embedded.png</string>"
                                             "<key>textureImageData</key><string>" +
                                             data + "</string>"),
                                       c, why));
        return c;
    }
    TempDir dir;
};

TEST_F(EmbeddedTexture, GzippedPngIsDecoded) {
    std::string why;
    // Editors wrap the base64 text over several lines.
    std::string data = base64(gzip(pngBytes()));
    // The step is 61 because each inserted newline pushes the rest along by one: breaks go in at
    // 60, 121, 182 and so on, leaving 60 characters to a line. The size is read anew each round
    // since the text grows.
    for (std::size_t i = 60; i < data.size(); i += 61)
        data.insert(i, "\n");
    const ParticleConfig c = parse(data, why);
    ASSERT_TRUE(c.texture) << why;
    const Image& img = c.texture->image();
    ASSERT_EQ(img.width, 4);
    ASSERT_EQ(img.height, 2);
    EXPECT_EQ(img.rgba[0], 255); // top-left red
    EXPECT_EQ(img.rgba[2], 0);
    // A row is 4 pixels of 4 bytes, so the second row starts at byte 16; 18 is its blue and 19 its
    // alpha. Blue stays 255 beside alpha 128, so colours are not multiplied by alpha.
    EXPECT_EQ(img.rgba[4 * 4 + 2], 255); // second row blue, half transparent
    EXPECT_EQ(img.rgba[4 * 4 + 3], 128);
}

TEST_F(EmbeddedTexture, PlainPngIsAcceptedToo) {
    std::string why;
    // No gzip layer this time: the decoded base64 is already the PNG.
    const ParticleConfig c = parse(base64(pngBytes()), why);
    ASSERT_TRUE(c.texture) << why;
    EXPECT_EQ(c.texture->size(), (Size{4, 2}));
}

TEST_F(EmbeddedTexture, DamagedDataLeavesNoTextureButKeepsTheSystem) {
    const std::string gz = gzip(pngBytes());
    // Each sample fails one stage later: the base64 text, the gzip stream cut in half, and sound
    // gzip whose content is no picture.
    for (const std::string& data : {std::string("!!!not base64!!!"), base64(gz.substr(0, gz.size() / 2)),
                                    base64(gzip("just some text, not a picture"))}) {
        std::string why;
        const ParticleConfig c = parse(data, why);
        EXPECT_FALSE(c.texture);
        EXPECT_EQ(c.maxParticles, 5);
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(EmbeddedTexture, HostileSizeInTheHeaderIsRefused) {
    std::string png = pngBytes();
    const unsigned char huge[4] = {0x00, 0x10, 0x00, 0x00}; // 1,048,576 pixels wide
    // The width follows the 8-byte signature and the 4-byte length and 4-byte type of the first
    // chunk, hence offset 16, and is stored with the high byte first.
    std::memcpy(png.data() + 16, huge, 4);
    std::string why;
    EXPECT_FALSE(parse(base64(gzip(png)), why).texture);
    // The header's checksum no longer matches either, so looking for "size" makes sure that the
    // dimensions were the reason for the refusal.
    EXPECT_NE(why.find("size"), std::string::npos) << why;
}

} // namespace
} // namespace engine::fixtures
