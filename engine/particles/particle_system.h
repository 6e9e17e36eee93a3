#pragma once
// Particle systems read from property-list files as particle editors write them (gravity and
// radius modes). Emission runs per frame on the shared random engine. A malformed file gives an
// empty system and a log line.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/node/node.h"
#include "engine/render/draw_list.h"
#include "engine/texture/texture.h"

namespace engine {

// A file may ask for more; systems are capped here so no file can stall a frame.
constexpr int kMaxParticles = 1000;
constexpr float kMaxParticleSize = 256.0f; // points across

struct ParticleConfig {
    enum class Mode { Gravity, Radius };
    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = -1; // -1: for ever
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float startSize = 16, startSizeVar = 0, endSize = -1, endSizeVar = 0; // endSize -1: same as start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Vec2 sourcePositionVar;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float emissionRate = 0; // particles per second; 0: maxParticles / life
    BlendMode blend = BlendMode::Additive;
    // False (the editors' "free" type): emitted particles stay where they were let go, so a
    // moving emitter leaves a trail. True: they move along with the emitter.
    bool particlesFollowEmitter = false;
    // gravity mode
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // radius mode
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    std::string textureFile;
    Ref<Texture> texture; // from the file or embedded
};

// Reads a plist into a config; false (with a reason) when it is not a usable particle plist.
bool parseParticlePlist(const std::string& xml, ParticleConfig& out, std::string& why);

class ParticleSystem : public Node {
public:
    // An unreadable file gives an empty system that emits nothing.
    static Ref<ParticleSystem> create(const std::string& plistFile);
    static Ref<ParticleSystem> create(const ParticleConfig& config);
    bool init() override { return true; }
    bool init(const ParticleConfig& config);
    const char* kind() const override { return "ParticleSystem"; }

    const std::string& plistFile() const { return file_; }
    const ParticleConfig& config() const { return config_; }

    void setDuration(float seconds) { config_.duration = seconds; }
    void setStartColor(Color4F c) { config_.startColor = c; }
    void setStartColorVar(Color4F c) { config_.startColorVar = c; }
    void setEndColor(Color4F c) { config_.endColor = c; }
    void setEndColorVar(Color4F c) { config_.endColorVar = c; }
    void setTotalParticles(int n);
    int totalParticles() const { return config_.maxParticles; }

    // Stops emitting; live particles play out.
    void stopSystem();
    // Clears particles and starts emitting again.
    void resetSystem();
    bool isActive() const { return active_; }
    // A system that leaves its parent once it has run and stopped and its last particle is gone:
    // for bursts, which would otherwise stay in the tree, updated every frame, drawing nothing.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    std::size_t particleCount() const { return particles_.size(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawList& out, const Affine& world) const override;

private:
    struct Particle {
        Vec2 pos, dir;
        Vec2 origin; // world position of the emitter when the particle was let go
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    void emit();
    ParticleConfig config_;
    std::string file_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = false;
    bool ranOut_ = false; // stopped after running for a while (not created stopped)
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

} // namespace engine
