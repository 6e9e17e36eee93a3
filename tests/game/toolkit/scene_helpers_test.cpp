/*
 * Checks the free helpers that make sprites, play effects, throw particle bursts and log a screen.
 * The fixture runs a scene with one bare layer; tests call the helpers, on that layer where they
 * need a node, then look at the nodes or at the trace the headless game recorded. The global SFX
 * holds the id of the voice that playSFX replaces, so it is compared with ids in the trace. Exact
 * counts work because the layer starts empty and the trace is cleared at the end of the setup.
 */
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

#include "app/globals.h"
#include "engine/director/director.h"
#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/particles/particle_system.h"
#include "game/bridge/shell_test_support.h"
#include "toolkit/scene_helpers.h"

namespace {

using headless::HeadlessGame;

// A running scene with one empty layer to build on, without the title screen's own content.
class SceneHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        scene->addChild(layer);
        // A plain pointer is enough: the scene holds the layer and the director holds the running
        // scene after these local Refs are gone.
        root = layer.get();
        engine::Director::instance().runWithScene(scene);
        game.clearTrace();
    }

    std::vector<headless::TraceEvent> effects() const {
        std::vector<headless::TraceEvent> out;
        for (const auto& e : game.events("audio"))
            if (e.str("op") == "effect")
                out.push_back(e);
        return out;
    }

    HeadlessGame game;
    engine::Node* root = nullptr;
};

TEST_F(SceneHelpersTest, CreateSpriteAddsAtItsZOrder) {
    engine::Sprite* back = createSprite(root, "MS_background.png", {512, 384}, 5, 1.0f, 1.0f);
    // The scales differ, 0.5 across and 2.0 up, so swapped arguments would show.
    engine::Sprite* front = createSprite(root, "MS_Car.png", {100, 200}, 1, 0.5f, 2.0f);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(root->children().size(), 2u);
    EXPECT_EQ(root->children()[0], front); // lower z draws first, whatever the insertion order
    EXPECT_EQ(back->pictureFile(), "MS_background.png");
    EXPECT_EQ(front->position(), engine::Vec2(100, 200));
    EXPECT_FLOAT_EQ(front->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(front->scaleY(), 2.0f);
    // Scale 1 keeps the picture's own size.
    const engine::Rect box = back->boundingBox();
    EXPECT_EQ(box.size, back->contentSize());
}

TEST_F(SceneHelpersTest, BlackPartCoversEverythingBelowTheParent) {
    AddBlackPartAtBottom(root);
    ASSERT_EQ(root->children().size(), 1u);
    engine::Node* mask = root->children()[0];
    EXPECT_STREQ(mask->kind(), "LayerColor");
    EXPECT_EQ(mask->color(), (engine::Color3{0, 0, 0}));
    EXPECT_EQ(mask->opacity(), 255);
    EXPECT_FLOAT_EQ(mask->globalZOrder(), 10000.0f);
    EXPECT_FALSE(mask->ignoresAnchorForPosition());

    const engine::Rect box = mask->worldBoundingBox();
    // The box runs from x = -512 to 1536 and from y = -1536 to 0. That is 2048 by 1536, twice a
    // 1024 by 768 stage each way, centred on x = 512 with its top edge on the parent's bottom
    // line.
    EXPECT_FLOAT_EQ(box.maxY(), 0.0f);
    EXPECT_FLOAT_EQ(box.minY(), -2.0f * 768);
    EXPECT_FLOAT_EQ(box.minX(), 512 - 1024.0f);
    EXPECT_FLOAT_EQ(box.maxX(), 512 + 1024.0f);
}

TEST_F(SceneHelpersTest, TapEffectPopsAScaledNodeAndReturnsIt) {
    // Starts at 0.8 and not 1, so an effect that came back to a fixed full size would fail. The
    // scale goes 0.8, 0.9 at 0.2 s, and 0.8 again at 0.4 s.
    engine::Sprite* node = createSprite(root, "share.png", {537, 100}, 1, 0.8f, 0.8f);
    TapEffect(node);
    game.advance(0.2);
    EXPECT_NEAR(node->scaleX(), 0.9f, 1e-5f);
    EXPECT_NEAR(node->scaleY(), 0.9f, 1e-5f);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    game.advance(0.2);
    EXPECT_NEAR(node->scaleX(), 0.8f, 1e-5f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(SceneHelpersTest, PlaySfxStopsItsPredecessor) {
    playSFX("first.mp3");
    const std::uint32_t first = SFX;
    playSFX("second.mp3");
    EXPECT_NE(SFX, first);

    const auto audio = game.events("audio");
    // Each call records a stop of the id in SFX and then the new effect, so the order is stop,
    // effect, stop, effect. The stop that matters, of the first voice, is at index 2.
    ASSERT_EQ(audio.size(), 4u);
    EXPECT_EQ(audio[0].str("op"), "stop"); // SFX was 0: harmless
    EXPECT_EQ(audio[2].str("op"), "stop");
    EXPECT_EQ(audio[2].num("id"), static_cast<double>(first));
    EXPECT_EQ(audio[3].str("file"), "second.mp3");
    EXPECT_EQ(audio[3].num("id"), static_cast<double>(SFX));

    StopSFX();
    // SFX is read after the call, so this also shows that StopSFX leaves the stopped id in it;
    // resetting it to 0 would break the match.
    EXPECT_EQ(game.events("audio").back().num("id"), static_cast<double>(SFX));
}

TEST_F(SceneHelpersTest, OtherEffectsLeaveSfxAlone) {
    playSFX("voice.mp3");
    const std::uint32_t kept = SFX;
    TapItem();
    TapButton();
    playSound("sparkle.mp3");
    EXPECT_EQ(SFX, kept);

    const auto played = effects();
    // The voice is at index 0 and the three other effects follow in the order they were called.
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[1].str("file"), "TapItem.mp3");
    EXPECT_EQ(played[2].str("file"), "TapButton.mp3");
    EXPECT_EQ(played[3].str("file"), "sparkle.mp3");
    for (const auto& e : played) {
        EXPECT_EQ(e.boolean("loop"), false);
        EXPECT_EQ(e.num("pitch"), 1.0);
        EXPECT_EQ(e.num("pan"), 0.0);
        EXPECT_EQ(e.num("gain"), 1.0);
    }
}

struct RangeCase {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to; that is why the root
    // comes in as an argument, even for the case that ignores it.
    void (*fire)(engine::Node*);
    std::set<std::string> allowed;
};

// Many draws: every allowed file shows up and nothing outside the range ever does.
TEST_F(SceneHelpersTest, RandomVoicesAndSparklesStayInTheirRanges) {
    std::set<std::string> praise;
    // Builds the 13 names from 2 to 14; a file numbered 1 or 15 would count as out of range.
    for (int n = 2; n <= 14; ++n)
        praise.insert("Appreciation" + std::to_string(n) + ".mp3");
    const RangeCase cases[] = {
        {"Appreciation", [](engine::Node*) { Appreciation(); }, praise},
        {"setParticle",
         [](engine::Node* p) {
             setParticle(p, {10, 20}, false);
         },
         {"Sparkle_2.mp3", "Sparkle_3.mp3", "Sparkle_4.mp3"}},
    };
    for (const auto& c : cases) {
        game.clearTrace();
        // If the 13 voices are drawn evenly, the chance that a given one is missing after 1500
        // draws is (12/13)^1500, about e^-120, so the check below does not fail by luck.
        for (int i = 0; i < 1500; ++i)
            c.fire(root);
        std::map<std::string, int> seen;
        for (const auto& e : effects())
            ++seen[*e.str("file")];
        for (const auto& [file, times] : seen)
            EXPECT_TRUE(c.allowed.count(file)) << c.name << " played " << file;
        // The loop above shows that what was played lies within the allowed set, so equal sizes
        // mean the two sets are the same.
        EXPECT_EQ(seen.size(), c.allowed.size()) << c.name;
        // A setParticle round leaves one burst on the root for each call, 1500 in all.
        root->removeAllChildren();
    }
}

TEST_F(SceneHelpersTest, AppreciationKeepsOneVoiceAtATime) {
    Appreciation();
    const std::uint32_t first = SFX;
    Appreciation();
    const auto audio = game.events("audio");
    // Stop, effect, stop, effect, as with playSFX: the second praise must cut off the first, whose
    // id is in the event at index 2.
    ASSERT_EQ(audio.size(), 4u);
    EXPECT_EQ(audio[2].str("op"), "stop");
    EXPECT_EQ(audio[2].num("id"), static_cast<double>(first));
}

TEST_F(SceneHelpersTest, ToolCompleteParticleAtTheGivenPoint) {
    setParticle(root, {300, 250}, false);
    ASSERT_EQ(root->children().size(), 1u);
    auto* burst = dynamic_cast<engine::ParticleSystem*>(root->children()[0]);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->plistFile(), "ToolCompleteParticle.plist");
    EXPECT_EQ(burst->localZOrder(), 1000);
    EXPECT_EQ(burst->position(), engine::Vec2(300, 250));
    EXPECT_FLOAT_EQ(burst->scaleY(), 1.0f);
}

TEST_F(SceneHelpersTest, PhaseCompleteParticleIgnoresThePoint) {
    setParticle(root, {300, 250}, true);
    ASSERT_EQ(root->children().size(), 1u);
    auto* burst = dynamic_cast<engine::ParticleSystem*>(root->children()[0]);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->plistFile(), "PhaseCompleteParticle.plist");
    EXPECT_EQ(burst->localZOrder(), 1000);
    // x is the stage's centre and y is 888, 120 above the top of a 768-high stage, whatever point
    // was passed in. The y scale of -1 turns the burst upside down.
    EXPECT_EQ(burst->position(), engine::Vec2(512, 768 + 120));
    EXPECT_FLOAT_EQ(burst->scaleY(), -1.0f);
    const auto played = effects();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].str("file"), "ViewDone.mp3");
    // Still there long after: nobody removes it.
    game.advance(5.0);
    EXPECT_EQ(root->children().size(), 1u);
}

TEST_F(SceneHelpersTest, ScreenEventCarriesItemIdAndName) {
    logScreenEvent("TyreRepair", "LId1");
    const auto events = game.events("analytics");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].str("event"), "TyreRepair");
    // The name goes out twice, as the event and as item_name. The parameters are compared as raw
    // text, so key order and spacing count too.
    EXPECT_EQ(events[0].raw("params"), R"({"item_id":"LId1","item_name":"TyreRepair"})");
}

} // namespace
