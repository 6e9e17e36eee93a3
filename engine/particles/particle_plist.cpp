// Reads the property lists particle editors write: a top-level <dict> of <key>/<value> pairs.
#include <cmath>
#include <cstdlib>
#include <map>
#include <tinyxml2.h>

#include "engine/particles/embedded_texture.h"
#include "engine/particles/particle_system.h"

namespace engine {
namespace {

// Counts past this are nonsense, not a big effect; smaller ones are capped by the system.
constexpr int kMaxAskedParticles = 100000;

// The dictionary flattened by value type, with booleans stored as the numbers 1 and 0. A key that
// occurs twice keeps its last value. The transparent comparator lets string_view keys be looked up
// without building a string.
struct PlistValues {
    std::map<std::string, double, std::less<>> numbers;
    std::map<std::string, std::string, std::less<>> strings;

    float num(std::string_view key, float fallback) const {
        auto it = numbers.find(key);
        return it == numbers.end() ? fallback : float(it->second);
    }
    // Editors disagree on some names; the first key present wins.
    float num(std::string_view key, std::string_view alias, float fallback) const {
        // Tests for presence, not value, so a first key that is set to 0 still wins over the
        // alias.
        return numbers.count(key) ? num(key, fallback) : num(alias, fallback);
    }
    // Builds four key names, such as "startColorRed" from "startColor"; each channel missing from
    // the file falls back on its own.
    Color4F color(const std::string& prefix, Color4F fallback) const {
        return {num(prefix + "Red", fallback.r), num(prefix + "Green", fallback.g),
                num(prefix + "Blue", fallback.b), num(prefix + "Alpha", fallback.a)};
    }
};

bool readNumber(const char* text, double& out) {
    if (!text) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text, &end);
    // strtod skips leading blanks itself; trailing ones are passed over here so that only real
    // leftovers fail the test below. "12 " is read as 12, "12px" is refused.
    while (end && (*end == ' ' || *end == '\n' || *end == '\r' || *end == '\t')) {
        ++end;
    }
    // strtod also accepts "inf" and "nan" and returns infinity for "1e999"; the finite test keeps
    // these out of the settings.
    return end != text && end && *end == '\0' && std::isfinite(out);
}

// Walks the siblings two at a time. On failure values may be partly filled, so the caller must
// drop it.
bool readDict(const tinyxml2::XMLElement* dict, PlistValues& values, std::string& why) {
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::string_view(key->Name()) != "key") {
            why = "expected <key>, found <" + std::string(key->Name()) + ">";
            return false;
        }
        // GetText gives null for an empty element, which must not reach a std::string.
        const char* name = key->GetText() ? key->GetText() : "";
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value) {
            why = std::string("no value for key ") + name;
            return false;
        }
        const std::string_view type = value->Name();
        if (type == "real" || type == "integer") {
            double n = 0;
            if (!readNumber(value->GetText(), n)) {
                why = std::string("key ") + name + " is not a finite number";
                return false;
            }
            values.numbers[name] = n;
        } else if (type == "true" || type == "false") {
            values.numbers[name] = type == "true" ? 1 : 0;
        } else if (type == "string") {
            values.strings[name] = value->GetText() ? value->GetText() : "";
        } // dicts, arrays, dates and data are not particle settings: skipped
        // Steps onto the value, and the loop's own step then moves to the next key. Contents of a
        // nested dictionary are never visited, because only siblings are followed.
        key = value;
    }
    return true;
}

// Every setting has a default here, so a sparse file still gives a complete configuration. Expects
// maxParticles to have been range-checked already.
void fill(const PlistValues& v, ParticleConfig& c) {
    // A missing emitterType, or any value but 1, selects gravity mode.
    c.mode = v.num("emitterType", 0) == 1 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
    // The conversion cannot overflow because the caller admits only 0 to 100000; a fraction is cut
    // off, so 50.9 becomes 50.
    c.maxParticles = int(v.num("maxParticles", 0));
    c.duration = v.num("duration", -1);
    c.life = v.num("particleLifespan", 1);
    c.lifeVar = v.num("particleLifespanVariance", 0);
    c.angle = v.num("angle", 90);
    c.angleVar = v.num("angleVariance", 0);
    c.startSize = v.num("startParticleSize", 16);
    c.startSizeVar = v.num("startParticleSizeVariance", 0);
    c.endSize = v.num("finishParticleSize", -1);
    c.endSizeVar = v.num("finishParticleSizeVariance", 0);
    c.startSpin = v.num("rotationStart", 0);
    c.startSpinVar = v.num("rotationStartVariance", 0);
    c.endSpin = v.num("rotationEnd", 0);
    c.endSpinVar = v.num("rotationEndVariance", 0);
    // Keys are matched by exact case, and these end in a lowercase x and y.
    c.sourcePositionVar = {v.num("sourcePositionVariancex", 0), v.num("sourcePositionVariancey", 0)};
    c.startColor = v.color("startColor", {1, 1, 1, 1});
    c.startColorVar = v.color("startColorVariance", {0, 0, 0, 0});
    // Alpha defaults to 0 here but to 1 for the start colour, so a file that names neither goes
    // from opaque white to transparent white.
    c.endColor = v.color("finishColor", {1, 1, 1, 0});
    c.endColorVar = v.color("finishColorVariance", {0, 0, 0, 0});
    c.emissionRate = v.num("emissionRate", 0);
    // 0 free, 1 relative, 2 grouped: only "free" leaves particles behind a moving emitter.
    c.particlesFollowEmitter = v.num("positionType", 0) != 0;
    // GL_ONE (1) as the destination factor adds light; everything else blends over.
    c.blend = v.num("blendFuncDestination", 771) == 1 ? BlendMode::Additive : BlendMode::Alpha;

    // Gravity and radius settings are both read whatever the mode, so mode alone tells which group
    // is meant.
    c.gravity = {v.num("gravityx", 0), v.num("gravityy", 0)};
    c.speed = v.num("speed", 0);
    c.speedVar = v.num("speedVariance", 0);
    c.radialAccel = v.num("radialAcceleration", 0);
    // The short spelling is tried first, the long one only when the short is absent.
    c.radialAccelVar = v.num("radialAccelVariance", "radialAccelerationVariance", 0);
    c.tangentialAccel = v.num("tangentialAcceleration", 0);
    c.tangentialAccelVar = v.num("tangentialAccelVariance", "tangentialAccelerationVariance", 0);

    c.maxRadius = v.num("maxRadius", 0);
    c.maxRadiusVar = v.num("maxRadiusVariance", 0);
    c.minRadius = v.num("minRadius", 0);
    c.minRadiusVar = v.num("minRadiusVariance", 0);
    c.rotatePerSecond = v.num("rotatePerSecond", 0);
    c.rotatePerSecondVar = v.num("rotatePerSecondVariance", 0);

    // A missing name becomes an empty string; whether a picture was embedded is settled later by
    // the caller.
    auto file = v.strings.find("textureFileName");
    c.textureFile = file == v.strings.end() ? "" : file->second;
}

} // namespace

// On false, out is untouched and why holds the reason. On true, why may still be non-empty: the
// settings are usable but the embedded picture was not, so callers must judge success by the
// return value.
bool parseParticlePlist(const std::string& xml, ParticleConfig& out, std::string& why) {
    why.clear();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        why = std::string("not well-formed XML (") + doc.ErrorName() + ")";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // Both a <plist> wrapper and a bare <dict> are accepted. An empty <plist> leaves root null,
    // which the next test catches.
    if (root && std::string_view(root->Name()) == "plist") {
        root = root->FirstChildElement();
    }
    if (!root || std::string_view(root->Name()) != "dict") {
        why = "no property-list dictionary";
        return false;
    }
    PlistValues values;
    if (!readDict(root, values, why)) {
        return false;
    }
    // Only the numbers are searched, so a maxParticles written as a <string> counts as missing.
    auto max = values.numbers.find("maxParticles");
    if (max == values.numbers.end()) {
        why = "no maxParticles: not a particle file";
        return false;
    }
    // Compared as a double, before fill narrows it to int; 0 and 100000 pass, 100001 does not.
    if (max->second < 0 || max->second > kMaxAskedParticles) {
        why = "maxParticles out of range";
        return false;
    }
    // Filled locally and moved to out at the very end, which keeps the caller's configuration
    // intact on the failures above.
    ParticleConfig config;
    fill(values, config);
    auto data = values.strings.find("textureImageData");
    // Empty image data is treated like an absent key: no decoding and no message.
    if (data != values.strings.end() && !data->second.empty()) {
        Image image;
        std::string imageWhy;
        if (particles::decodeEmbeddedPng(data->second, image, imageWhy)) {
            // The texture takes its name from textureFile, so fill must have run before. If the
            // allocation fails, new gives null instead of throwing, and the file name is still
            // there to load from.
            config.texture = Ref<Texture>(new (std::nothrow) Texture(config.textureFile, std::move(image)));
        } else {
            why = imageWhy; // not fatal: the picture may still come from textureFileName
        }
    }
    out = std::move(config);
    return true;
}

} // namespace engine
