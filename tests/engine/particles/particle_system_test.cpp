/*
 * Runs particle systems frame by frame in a live scene and checks how many particles exist, when
 * emission ends and what reaches the draw list. Most timings follow from the 1/60 s frame: a test
 * picks a life and a duration, runs a number of frames and looks just before or after the expected
 * moment. Configurations are built in code or read from plist files in a temporary folder that
 * serves as the asset root.
 */
#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "engine/engine_fixture.h"
#include "engine/particles/particle_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/test_assets.h"

namespace engine::fixtures {
namespace {

// Particles that stand still at the emitter and keep one colour: easy to find in a draw list.
ParticleConfig still(int max, float life, float duration = -1, float rate = 0) {
    ParticleConfig c;
    // With a rate of 0 the system emits max / life particles a second, so still(60, 2) gives 30. A
    // duration of -1 emits without end.
    c.emissionRate = rate;
    c.maxParticles = max;
    c.life = life;
    c.duration = duration;
    // A size of 10 puts the corners of a quad 5 points from its centre, which is where the 5.01
    // tolerances come from.
    c.startSize = c.endSize = 10;
    c.startColor = c.endColor = {1, 0.5f, 0, 1};
    c.blend = BlendMode::Additive;
    return c;
}

class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the random draws the same in every run.
        seedRandom(1);
        director().filePaths().setAssetRoots({dir.path()});
    }
    // The scene holds the system afterwards, so the returned pointer is good until the node leaves
    // its parent, unless the caller keeps a Ref.
    ParticleSystem* add(Ref<ParticleSystem> system, Vec2 at = {}) {
        system->setPosition(at);
        scene->addChild(system);
        return system.get();
    }
    // Collects without running a frame, so a position that was just set shows up while the
    // particles have not moved on.
    DrawList drawn() {
        DrawList list;
        director().collectDrawList(scene, list);
        return list;
    }
    TempDir dir;
};

TEST_F(ParticleSystemTest, EmitsAtMaxOverLifeAndNeverPastTheTotal) {
    ParticleSystem* p = add(ParticleSystem::create(still(60, 2.0f))); // 30 a second
    frames(30);
    // 30 frames are 0.5 s, and 30 particles a second make 15.
    EXPECT_NEAR(double(p->particleCount()), 15.0, 1.0);
    frames(300);
    // Steady state: one dies, the next frame refills.
    EXPECT_GE(p->particleCount(), 58u);
    EXPECT_LE(p->particleCount(), 60u);
    // Lowering the total also cuts down the particles already alive, within one frame.
    p->setTotalParticles(20);
    frames(1);
    EXPECT_LE(p->particleCount(), 20u);
}

TEST_F(ParticleSystemTest, FiniteDurationStopsAndTheLastParticlesPlayOut) {
    ParticleSystem* p = add(ParticleSystem::create(still(100, 0.5f, 0.5f)));
    // 29 frames are 0.483 s, just short of the 0.5 s duration; two more make 0.517 s and emission
    // is over.
    frames(29);
    EXPECT_TRUE(p->isActive());
    frames(2);
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->particleCount(), 0u);
    // Now at 63 frames or 1.05 s. The last particles were born by about 0.5 s and live 0.5 s, so
    // all are gone.
    frames(32);
    EXPECT_EQ(p->particleCount(), 0u);
}

// A burst asked to leave goes once played out; one stopped before it ever ran waits to be started.
TEST_F(ParticleSystemTest, AFinishedBurstLeavesItsParentWhenAsked) {
    // The Refs keep the systems alive after they leave the scene, so parent can still be asked.
    Ref<ParticleSystem> burst = ParticleSystem::create(still(100, 0.5f, 0.5f));
    Ref<ParticleSystem> waiting = ParticleSystem::create(still(100, 0.5f));
    Ref<ParticleSystem> kept = ParticleSystem::create(still(100, 0.5f, 0.5f));
    for (ParticleSystem* p : {burst.get(), waiting.get(), kept.get()})
        add(p);
    burst->setAutoRemoveOnFinish(true);
    waiting->setAutoRemoveOnFinish(true);
    waiting->stopSystem();
    // At 0.667 s emission has ended but the late particles still live; 70 frames are 1.17 s, past
    // the last death at about 1 s.
    frames(40);
    EXPECT_EQ(burst->parent(), scene) << "left while particles were still alive";
    frames(30);
    EXPECT_EQ(burst->parent(), nullptr);
    EXPECT_EQ(waiting->parent(), scene);
    EXPECT_EQ(kept->parent(), scene) << "left without being asked";
    // Once it has really emitted, a stop counts as a finish: 40 frames are 0.667 s, longer than
    // the 0.5 s life.
    waiting->resetSystem();
    frames(10);
    waiting->stopSystem();
    frames(40);
    EXPECT_EQ(waiting->parent(), nullptr);
}

TEST_F(ParticleSystemTest, DurationMinusOneEmitsForEver) {
    ParticleSystem* p = add(ParticleSystem::create(still(10, 0.5f)));
    // 20 s, or forty particle lives.
    frames(60 * 20);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishAndResetStartsAfresh) {
    ParticleSystem* p = add(ParticleSystem::create(still(50, 1.0f)));
    frames(30);
    const std::size_t before = p->particleCount();
    p->stopSystem();
    frames(1);
    EXPECT_LE(p->particleCount(), before);
    EXPECT_GT(p->particleCount(), 0u);
    // With the frame above this makes 62 since the stop, more than the 60 frames a particle lives.
    frames(61);
    EXPECT_EQ(p->particleCount(), 0u);

    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    frames(10);
    EXPECT_GT(p->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, NothingMovesWhileTheNodeIsNotRunning) {
    // This system is not added to the scene, so the frames below pass it by.
    Ref<ParticleSystem> p = ParticleSystem::create(still(50, 1.0f));
    frames(30);
    EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, DrawsOneColouredQuadPerParticleInTheNodesSpace) {
    // The rate is given because 5 / 10 would emit one particle in two seconds; at 60 a second the
    // five are there well within 20 frames.
    ParticleSystem* p = add(ParticleSystem::create(still(5, 10.0f, -1, 60)), {200, 100});
    frames(20);
    ASSERT_EQ(p->particleCount(), 5u);
    DrawList list = drawn();
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& cmd = list.commands()[0];
    EXPECT_EQ(cmd.blend, BlendMode::Additive);
    // Each quad is two triangles of three vertices.
    ASSERT_EQ(cmd.vertices.size(), 5u * 6u);
    for (const Vertex& v : cmd.vertices) {
        // The half green channel is 127.5 and rounds up to 128.
        EXPECT_EQ(v.color, (Color4{255, 128, 0, 255}));
        EXPECT_NEAR(v.position.x, 200, 5.01);
        EXPECT_NEAR(v.position.y, 100, 5.01);
    }
}

// A moving emitter leaves its free particles behind (a trail); followers move along with it.
TEST_F(ParticleSystemTest, MovingTheEmitterLeavesFreeParticlesBehindAndCarriesFollowers) {
    struct Case {
        bool follow;
        Vec2 expected;
    };
    for (const Case& c : {Case{false, {200, 100}}, Case{true, {600, 500}}}) {
        SCOPED_TRACE(c.follow ? "follow" : "free");
        ParticleConfig config = still(5, 10.0f, -1, 60);
        config.particlesFollowEmitter = c.follow;
        ParticleSystem* p = add(ParticleSystem::create(config), {200, 100});
        frames(20);
        // Stopping keeps new particles from being born at the new position, where they would blur
        // the difference between the two cases.
        p->stopSystem();
        p->setPosition({600, 500});
        DrawList list = drawn();
        ASSERT_EQ(list.commands().size(), 1u);
        for (const Vertex& v : list.commands()[0].vertices) {
            EXPECT_NEAR(v.position.x, c.expected.x, 5.01);
            EXPECT_NEAR(v.position.y, c.expected.y, 5.01);
        }
        // The next case expects a single draw command, so this system must go first.
        p->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, PositionTypeOfTheFileDecidesWhetherParticlesFollow) {
    for (int type : {0, 1, 2}) {
        const std::string xml = "<plist><dict><key>maxParticles</key><integer>5</integer>"
                                "<key>positionType</key><integer>" +
                                std::to_string(type) + "</integer></dict></plist>";
        ParticleConfig config;
        std::string why;
        ASSERT_TRUE(parseParticlePlist(xml, config, why)) << why;
        // Type 0 leaves particles free; both 1 and 2 make them follow.
        EXPECT_EQ(config.particlesFollowEmitter, type != 0) << type;
    }
}

TEST_F(ParticleSystemTest, GravityPullsParticles) {
    // One particle at 60 a second is born at the very start, and its 10 s life keeps the same one
    // falling for the whole second.
    ParticleConfig c = still(1, 10.0f, -1, 60);
    c.gravity = {0, -100};
    add(ParticleSystem::create(c), {500, 500});
    frames(61);
    DrawList list = drawn();
    ASSERT_EQ(list.commands().size(), 1u);
    // About 1 s of fall: y ≈ 500 - 0.5·100·1² = 450.
    EXPECT_NEAR(list.commands()[0].vertices[0].position.y + 5, 450, 4);
}

TEST_F(ParticleSystemTest, LoadsAFileThroughTheAssetFolders) {
    ASSERT_TRUE(writeSolidPng(dir.file("dot.png"), 8, 8, {255, 255, 255, 255}));
    writeFile(dir.file("burst.plist"),
              "<plist><dict><key>maxParticles</key><integer>30</integer>"
              "<key>particleLifespan</key><real>1</real><key>duration</key><real>0.2</real>"
              "<key>textureFileName</key><string>dot.png</string></dict></plist>");
    // Capturing starts before the load, so a complaint about the file or its texture would be
    // seen.
    LogCapture log;
    Ref<ParticleSystem> p = ParticleSystem::create("burst.plist");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->plistFile(), "burst.plist");
    EXPECT_EQ(p->totalParticles(), 30);
    ASSERT_TRUE(p->config().texture);
    EXPECT_EQ(p->config().texture->size(), (Size{8, 8}));
    add(p);
    frames(6);
    EXPECT_GT(p->particleCount(), 0u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ParticleSystemTest, MissingOrBrokenFilesGiveAnEmptySystemAndOneLogLine) {
    // The text breaks off inside an element, so this file is found but cannot be parsed, unlike
    // nowhere.plist, which does not exist.
    writeFile(dir.file("cut.plist"), "<plist><dict><key>maxParticles</key><integer>3");
    for (const char* file : {"nowhere.plist", "cut.plist"}) {
        LogCapture log;
        Ref<ParticleSystem> p = ParticleSystem::create(file);
        ASSERT_TRUE(p) << file;
        add(p);
        frames(60);
        EXPECT_EQ(p->particleCount(), 0u) << file;
        for (int again = 0; again < 3; ++again) // a burst on every tap uses the file again
            add(ParticleSystem::create(file));
        // Four systems were made from the file but one line was logged, so a failure is reported
        // once per file and not once per use.
        ASSERT_EQ(log.lines.size(), 1u) << file;
        EXPECT_NE(log.lines[0].find(file), std::string::npos) << log.lines[0];
        EXPECT_TRUE(drawn().commands().empty());
    }
}

// A file asking for 100,000 particles a million points across, all at once: capped in count and
// size, so a frame stays cheap.
TEST_F(ParticleSystemTest, AParticleBombIsCappedInCountAndSize) {
    writeFile(
        dir.file("bomb.plist"),
        "<plist><dict><key>maxParticles</key><integer>100000</integer>"
        "<key>particleLifespan</key><real>100</real><key>emissionRate</key><real>1e9</real>"
        "<key>startParticleSize</key><real>1e6</real><key>startParticleSizeVariance</key><real>1e6</real>"
        "<key>finishParticleSize</key><real>1e6</real></dict></plist>");
    Ref<ParticleSystem> p = ParticleSystem::create("bomb.plist");
    add(p, {512, 384});
    // 120 frames are 2 s, far less than the 100 s life, so no particle dies and the count has to
    // sit exactly at the cap.
    frames(120);
    EXPECT_EQ(p->particleCount(), std::size_t(kMaxParticles));
    const DrawList list = drawn();
    ASSERT_EQ(list.commands().size(), 1u);
    for (const auto& v : list.commands()[0].vertices) {
        // Without the size cap a quad of 1e6 points would put its corners 500000 points from its
        // centre.
        EXPECT_LE(std::abs(v.position.x - 512), kMaxParticleSize);
        EXPECT_LE(std::abs(v.position.y - 384), kMaxParticleSize);
    }
}

} // namespace
} // namespace engine::fixtures
