/*
 * Turns a particle file or a ready config into a node that emits, moves and draws short-lived
 * textured squares. A config passes through init, which caps the pool and settles the emission
 * rate; update then emits, ages and moves particles, and draw turns the survivors into one
 * triangle command. Emission state is shared between update, stopSystem and resetSystem: stopping
 * ends emission but leaves live particles to update, while resetting empties the pool and starts
 * over. Each particle gets its random values once, in emit, and changes at fixed rates afterwards,
 * apart from the accelerations of gravity mode.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Uniform in [-1, 1] from the shared engine, so seeded runs emit the same particles.
float spread() {
    return randomFloat(-1.0f, 1.0f);
}

// Draws no random number when var is 0, so which fields have a variance affects every later draw
// of a seeded run.
float vary(float base, float var) {
    return var == 0 ? base : base + var * spread();
}

Color4F varyColor(Color4F c, Color4F var) {
    auto one = [](float base, float v) { return std::clamp(vary(base, v), 0.0f, 1.0f); };
    // Braces evaluate left to right, so the draws always come in the order r, g, b, a.
    return {one(c.r, var.r), one(c.g, var.g), one(c.b, var.b), one(c.a, var.a)};
}

std::uint8_t toByte(float v) {
    // The clamp comes first so the cast always fits a byte; 0.5 gives 127.5, which rounds to 128.
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    // An empty file also counts as read: inserting no characters sets only the string stream's
    // fail state, and out ends up empty.
    return true;
}

} // namespace

Ref<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    // A missing file leaves these defaults in force: maxParticles 0 and life 1 make init derive a
    // rate of 0, and update then skips emission.
    ParticleConfig config;
    std::string why, xml;
    const std::string path = Director::instance().filePaths().locate(plistFile);
    // One line per broken file, however often the game creates it.
    const bool report = Director::instance().firstReport("particle file " + plistFile);
    if (path.empty() || !readFile(path, xml)) {
        if (report) {
            log("particle file %s not found", plistFile.c_str());
        }
    } else if (!parseParticlePlist(xml, config, why)) {
        if (report) {
            log("particle file %s unusable: %s", plistFile.c_str(), why.c_str());
        }
        config = {}; // emits nothing
    } else if (!config.textureFile.empty() &&
               !Director::instance().filePaths().locate(config.textureFile).empty()) {
        // A picture file that can be located wins over one embedded in the particle file.
        config.texture = Director::instance().textureCache().get(config.textureFile);
    } else if (config.texture) {
        Director::instance().textureCache().add(config.textureFile.empty() ? plistFile : config.textureFile,
                                                config.texture);
    } else {
        if (!why.empty() && report) {
            log("particle file %s: %s", plistFile.c_str(), why.c_str());
        }
        if (!config.textureFile.empty()) {
            config.texture = Director::instance().textureCache().get(config.textureFile);
        }
    }
    Ref<ParticleSystem> system = create(config);
    if (system) {
        // Recorded even when the file was missing or unusable.
        system->file_ = plistFile;
    }
    return system;
}

Ref<ParticleSystem> ParticleSystem::create(const ParticleConfig& config) {
    return makeRef<ParticleSystem>(config);
}

bool ParticleSystem::init(const ParticleConfig& config) {
    config_ = config;
    // Clamped before the rate is derived, so the rate fits the real pool: 5000 asked for becomes
    // 1000, and with a life of 2 s that gives 500 per second.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticles);
    // Editors leave the rate out: the pool then refills once per lifespan.
    if (config_.emissionRate <= 0) {
        config_.emissionRate = config_.life > 0 ? float(config_.maxParticles) / config_.life : 0;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void ParticleSystem::setTotalParticles(int n) {
    config_.maxParticles = std::clamp(n, 0, kMaxParticles);
    // Shrinking drops the particles at the end of the pool at once; the emission rate stays as it
    // was.
    if (particles_.size() > std::size_t(config_.maxParticles)) {
        particles_.resize(std::size_t(config_.maxParticles));
    }
}

// Safe to repeat: a second call finds active_ false, but ranOut_ keeps its earlier value.
void ParticleSystem::stopSystem() {
    ranOut_ = ranOut_ || (active_ && elapsed_ > 0); // not a system stopped before it ever ran
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    ranOut_ = false;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Fills one particle from the config. The order of the random draws is part of the result: moving
// one changes what a given seed produces.
void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVar));
    p.origin = convertToWorldSpace({0, 0});
    p.pos = {vary(0, c.sourcePositionVar.x), vary(0, c.sourcePositionVar.y)};
    p.color = varyColor(c.startColor, c.startColorVar);
    const Color4F end = varyColor(c.endColor, c.endColorVar);
    // Stands in for a zero lifespan so the divisions below stay finite. The deltas are per second:
    // alpha going from 1 to 0 over 2 s gives -0.5.
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.deltaColor = {(end.r - p.color.r) / ttl, (end.g - p.color.g) / ttl, (end.b - p.color.b) / ttl,
                    (end.a - p.color.a) / ttl};
    p.size = std::clamp(vary(c.startSize, c.startSizeVar), 0.0f, kMaxParticleSize);
    // With a negative endSize, deltaSize stays 0 and the size is constant.
    if (c.endSize >= 0) {
        p.deltaSize = (std::clamp(vary(c.endSize, c.endSizeVar), 0.0f, kMaxParticleSize) - p.size) / ttl;
    }
    p.rotation = vary(c.startSpin, c.startSpinVar);
    p.deltaRotation = (vary(c.endSpin, c.endSpinVar) - p.rotation) / ttl;
    const float angle = vary(c.angle, c.angleVar) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        const float speed = vary(c.speed, c.speedVar);
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        p.radius = vary(c.maxRadius, c.maxRadiusVar);
        p.deltaRadius = (vary(c.minRadius, c.minRadiusVar) - p.radius) / ttl;
        p.angle = angle;
        // Holds radians per second despite its name; update adds it straight to the angle, which
        // is in radians too.
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVar) * kDegToRad;
        // Replaces the position drawn above, so sourcePositionVar does not place particles in
        // radius mode. Angle 0 with radius 10 starts at (-10, 0).
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const auto capacity = std::size_t(config_.maxParticles);
    if (active_ && config_.emissionRate > 0) {
        const float rate = 1.0f / config_.emissionRate;
        // Time spent with a full pool is not counted; otherwise it would pile up and come out as a
        // burst once particles die.
        if (particles_.size() < capacity) {
            emitCounter_ += dt;
        }
        // Time short of a whole interval carries over: at 50 per second, a frame of 0.05 s emits
        // two particles and keeps 0.01 s.
        while (particles_.size() < capacity && emitCounter_ >= rate) {
            emit();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        // Checked after emission, so the frame that passes the duration still emits. A negative
        // duration never ends.
        if (config_.duration >= 0 && elapsed_ > config_.duration) {
            stopSystem();
        }
    }
    const bool gravity = config_.mode == ParticleConfig::Mode::Gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = particles_.back(); // order does not matter: all share one blend and picture
            particles_.pop_back();
            // The index stays put because this slot now holds the former last particle, which has
            // not been aged yet.
            continue;
        }
        if (gravity) {
            Vec2 radial;
            const float len = p.pos.length();
            // A particle exactly on the emitter has no outward direction; the test avoids dividing
            // by zero.
            if (len > 0) {
                radial = p.pos / len;
            }
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential{-radial.y, radial.x};
            p.dir += (radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity) * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Comes after the loop, so the update that ages out the last particle also removes the node.
    if (autoRemove_ && ranOut_ && particles_.empty()) {
        removeFromParent(); // the scheduler lets an update remove its own node
    }
}

void ParticleSystem::draw(DrawList& out, const Affine& world) const {
    if (particles_.empty()) {
        return;
    }
    DrawCommand cmd;
    cmd.texture = config_.texture.get();
    cmd.blend = config_.blend;
    cmd.vertices.reserve(particles_.size() * 6);
    const Color3 tint = color();
    const float alpha = float(opacity()) / 255.0f;
    // Pictures are stored top row first: the bottom edge samples v = 1.
    static constexpr Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static constexpr Vec2 unit[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    const bool follow = config_.particlesFollowEmitter;
    // Origins are world positions, while corners go through world below. The inverse cancels that:
    // if the emitter moved from x = 100 to 130, an origin of 100 becomes -30, and an offset of 5
    // still lands at 105.
    const Affine toNode = follow ? Affine::identity() : world.inverse();
    for (const Particle& p : particles_) {
        // A free particle is drawn from where the emitter was when it let the particle go.
        const Vec2 base = follow ? p.pos : p.pos + toNode.apply(p.origin);
        const Color4 c{std::uint8_t(toByte(p.color.r) * tint.r / 255),
                       std::uint8_t(toByte(p.color.g) * tint.g / 255),
                       std::uint8_t(toByte(p.color.b) * tint.b / 255), toByte(p.color.a * alpha)};
        // Positive rotation turns clockwise on screen, as for nodes.
        const float rad = -p.rotation * kDegToRad, cs = std::cos(rad) * p.size, sn = std::sin(rad) * p.size;
        Vec2 corners[4];
        for (int k = 0; k < 4; ++k) {
            // cs and sn already include the size. With size 16 and rotation 90, cs is 0 and sn is
            // -16, so the top right corner (8, 8) moves to (8, -8), a clockwise turn.
            corners[k] = world.apply(
                {base.x + unit[k].x * cs - unit[k].y * sn, base.y + unit[k].x * sn + unit[k].y * cs});
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2, which makes the six
        // vertices reserved per particle.
        for (int k : order) {
            cmd.vertices.push_back({corners[k], c, uv[k]});
        }
    }
    out.add(std::move(cmd));
}

} // namespace engine
