/*
 * Writes a named particle preset as an XML property list, optionally with its texture inside.
 * particlePlist looks the preset up in a fixed table and appends one key and value after another
 * to a string. An embedded texture goes through gzip first and base64 second, since the property
 * list is text and cannot hold the raw bytes.
 */
#include "particles.h"

#include <cstdio>
#include <map>
#include <utility>
#include <zlib.h>

namespace assetgen {
namespace {

// The table fills this struct by position, and nearly all its fields are doubles, so swapping two
// of them here still compiles but shifts the numbers of every preset. Change the order in both
// places together.
struct Emitter {
    // In the presets with a finite duration this equals emissionRate times duration: 400 * 0.15 =
    // 60 for burst, 200 * 1.5 = 300 for phase, 300 * 0.4 = 120 for sparks. Changing one of the
    // three breaks that match.
    int maxParticles;
    double duration, emissionRate, life, lifeVar, angle, angleVar, speed, speedVar;
    double gravityX, gravityY, radial, tangential, startSize, startSizeVar, finishSize;
    double srcVarX, srcVarY;
    // Red, green, blue and alpha from 0 to 1, in the order the colour lambda names its channels.
    double start[4], startVar[4], finish[4];
};

// duration -1 emits for ever; the others are bursts that die out on their own.
const std::map<std::string, Emitter>& presets() {
    // One preset a row: count, duration, rate | life ± | angle ± | speed ± | gravity x, y | radial,
    // tangential | start size ±, finish size | source spread x, y | start colour, its spread, finish colour.
    // clang-format off
    static const std::map<std::string, Emitter> table{
        {"burst", {60, 0.15, 400,  0.8, 0.3,  90, 180,  220, 60,  0, -150,  -60, 0,  40, 15, 8,  10, 10,
                {1, 0.9, 0.3, 1}, {0, 0.3, 0.5, 0}, {1, 0.5, 0.8, 0}}},
        {"phase", {300, 1.5, 200,  3.0, 1.0,  90, 25,  320, 120,  0, 60,  0, 0,  44, 20, 20,  500, 20,
                {1, 0.8, 0.3, 1}, {0, 0.5, 0.6, 0}, {0.6, 0.9, 1, 0}}},
        {"trail", {80, -1, 40,  1.2, 0.4,  90, 20,  30, 15,  0, 20,  0, 0,  90, 24, 30,  8, 8,
                {0.6, 0.9, 1, 0.9}, {0.1, 0.1, 0, 0.1}, {1, 1, 1, 0}}},
        {"spray", {220, -1, 180,  0.9, 0.2,  270, 12,  380, 60,  0, -500,  0, 0,  18, 6, 10,  10, 4,
                {0.55, 0.8, 1, 0.9}, {0.1, 0.1, 0, 0.1}, {0.8, 0.95, 1, 0.2}}},
        {"foam", {90, -1, 30,  2.5, 0.8,  90, 40,  40, 20,  0, 15,  0, 0,  30, 14, 40,  40, 10,
                {0.9, 0.75, 1, 0.8}, {0.1, 0.1, 0.05, 0.1}, {1, 1, 1, 0}}},
        {"sparks", {120, 0.4, 300,  0.5, 0.2,  90, 60,  260, 90,  0, -600,  0, 0,  14, 6, 2,  4, 4,
                {1, 0.95, 0.5, 1}, {0, 0.05, 0.3, 0}, {1, 0.4, 0.1, 0}}},
    };
    // clang-format on
    return table;
}

// %g keeps six significant digits and drops trailing zeros, so 0.15 gives "0.15" and -150 gives
// "-150"; its longest result fits the buffer easily.
std::string real(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

std::string particlePlist(const std::string& preset, const std::string& textureFile,
                          const std::vector<std::uint8_t>& texturePng) {
    // Throws std::out_of_range for an unknown preset; parseParticle has already refused such names
    // in a manifest.
    const Emitter& e = presets().at(preset);
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                    "<plist version=\"1.0\">\n<dict>\n";
    // A property list dictionary pairs each key with the element right after it, so both are
    // written in one step.
    auto key = [&](const std::string& k, const std::string& type, const std::string& v) {
        x += "    <key>" + k + "</key>\n    <" + type + ">" + v + "</" + type + ">\n";
    };
    auto num = [&](const std::string& k, double v) { key(k, "real", real(v)); };
    auto integer = [&](const std::string& k, int v) { key(k, "integer", std::to_string(v)); };
    // One colour becomes four keys: "startColor" gives startColorRed, startColorGreen,
    // startColorBlue and startColorAlpha.
    auto colour = [&](const std::string& k, const double(&v)[4]) {
        static const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
        for (int i = 0; i < 4; ++i)
            num(k + channels[i], v[i]);
    };
    static constexpr double kNone[4] = {0, 0, 0, 0};

    num("angle", e.angle);
    num("angleVariance", e.angleVar);
    integer("blendFuncDestination", 1);
    integer("blendFuncSource", 770);
    num("duration", e.duration);
    num("emissionRate", e.emissionRate);
    integer("emitterType", 0);
    colour("finishColor", e.finish);
    colour("finishColorVariance", kNone);
    num("finishParticleSize", e.finishSize);
    num("finishParticleSizeVariance", 0);
    num("gravityx", e.gravityX);
    num("gravityy", e.gravityY);
    integer("maxParticles", e.maxParticles);
    num("maxRadius", 0);
    num("maxRadiusVariance", 0);
    num("minRadius", 0);
    num("particleLifespan", e.life);
    num("particleLifespanVariance", e.lifeVar);
    num("radialAccelVariance", 0);
    num("radialAcceleration", e.radial);
    num("rotatePerSecond", 0);
    num("rotatePerSecondVariance", 0);
    num("rotationEnd", 0);
    num("rotationEndVariance", 0);
    num("rotationStart", 0);
    num("rotationStartVariance", 0);
    num("sourcePositionVariancex", e.srcVarX);
    num("sourcePositionVariancey", e.srcVarY);
    num("sourcePositionx", 0);
    num("sourcePositiony", 0);
    num("speed", e.speed);
    num("speedVariance", e.speedVar);
    colour("startColor", e.start);
    colour("startColorVariance", e.startVar);
    num("startParticleSize", e.startSize);
    num("startParticleSizeVariance", e.startSizeVar);
    num("tangentialAccelVariance", 0);
    num("tangentialAcceleration", e.tangential);
    key("textureFileName", "string", textureFile);
    // The texture's name is written in either case. If packing fails, the image data is left out
    // and the list names the texture only.
    if (!texturePng.empty()) {
        std::vector<std::uint8_t> packed;
        if (gzip(texturePng, packed))
            key("textureImageData", "string", base64(packed));
    }
    x += "</dict>\n</plist>\n";
    return x;
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes gives four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    // The division has to come before the multiplication.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t b0 = bytes[i];
        const std::uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        // Three bytes make 24 bits, read as four groups of six. The single byte 0x4D gives v =
        // 0x4D0000 and the indexes 19 and 16, "TQ", and the two missing bytes become "==".
        const std::uint32_t v = (b0 << 16) | (b1 << 8) | b2;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    return out;
}

bool gzip(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    // Zeroed fields make zlib use its own allocation functions.
    z_stream z{};
    // 15 + 16: a gzip wrapper instead of zlib's own.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflate is called just once, so the buffer must hold the whole stream from the start;
    // deflateBound gives the upper limit for this input.
    out.resize(deflateBound(&z, uLong(in.size())) + 32);
    // The cast is needed where zlib declares next_in without const; deflate only reads from it.
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    // Cuts the buffer down to the bytes written; total_out is read before deflateEnd releases the
    // stream.
    out.resize(z.total_out);
    deflateEnd(&z);
    // Z_STREAM_END alone means that all the input and the gzip trailer were written; on false, out
    // must not be used.
    return rc == Z_STREAM_END;
}

} // namespace assetgen
