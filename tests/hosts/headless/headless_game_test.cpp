// The fixture itself: a clean world per game, input that reaches the scene where it was aimed,
// dialogs and host calls recorded, services traced.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "bridge/native_callbacks.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/events/listeners.h"
#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "engine/platform/platform.h"
#include "hosts/common/node_dump.h"
#include "hosts/headless/headless_game.h"

namespace {

using headless::HeadlessGame;

// JNI form of five String parameters and a String result. It has to agree with the five arguments
// showAlert() passes, because the host looks methods up by class, name and signature together.
constexpr const char* kAlertSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                                        "String;Ljava/lang/String;)Ljava/lang/String;";

// Opens a dialog the way the game does, through the platform host, and returns the dialog's id as
// text. The arguments are title, message, cancel button, return button and other button, in that
// order.
std::optional<std::string> showAlert(const std::string& title) {
    return platform::host().callStaticMethod(
        native::alertClassPath(), "showNativeAlert", kAlertSignature,
        {title, std::string("Sure?"), std::string("No"), std::string("Yes"), std::string("")});
}

TEST(HeadlessGame, EachGameStartsInACleanWorld) {
    std::string firstDir;
    {
        // The inner block destroys this game before the next one is made. It leaves a stored
        // value, a running scene, an open dialog and a finger still down, and the second half
        // looks for traces of them.
        HeadlessGame game;
        firstDir = game.dataDir();
        ASSERT_TRUE(std::filesystem::is_directory(firstDir));
        game.store().setInt("Lives", 3);
        game.launch();
        game.advance(1);
        ASSERT_NE(game.scene(), nullptr);
        EXPECT_TRUE(showAlert("first"));
        game.touchDown(4, {10, 10});
    }
    EXPECT_FALSE(std::filesystem::exists(firstDir)); // the fresh temp dir goes with the game

    HeadlessGame game;
    EXPECT_NE(game.dataDir(), firstDir);
    EXPECT_TRUE(game.trace().empty());
    EXPECT_EQ(game.scene(), nullptr);
    EXPECT_EQ(engine::Director::instance().time(), 0);
    EXPECT_EQ(game.store().getInt("Lives", 0), 0);
    EXPECT_TRUE(game.openAlerts().empty());
    EXPECT_TRUE(game.touchDown(4, {10, 10})); // the old finger is gone too
    EXPECT_EQ(showAlert("second"), "1");      // ids start again

    // Launching a second time in the same process shows that the engine's shared Director can be
    // started again after a game has gone.
    game.launch();
    game.advance(1);
    ASSERT_FALSE(game.events("scene").empty());
    EXPECT_EQ(game.events("scene").back().str("name"), "MainScreen");
}

TEST(HeadlessGame, AGivenDataDirIsKeptAndItsStoreSurvives) {
    // The process id keeps test runs at the same time out of each other's directory. Clearing it
    // first matters because ids are reused, and an old store could make the test pass by itself.
    auto dir = std::filesystem::temp_directory_path() / ("glimmoto-keep-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // The writing game ends with this block, so the next one can get "Zed" only from the files
        // in the directory.
        HeadlessGame::Options options;
        options.dataDir = dir.string();
        HeadlessGame game(options);
        game.store().setString("Name", "Zed");
    }
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    {
        HeadlessGame::Options options;
        options.dataDir = dir.string();
        HeadlessGame game(options);
        EXPECT_EQ(game.store().getString("Name", ""), "Zed");
    }
    // A directory passed in through the options outlives its game, so the test removes it here.
    std::filesystem::remove_all(dir);
}

TEST(HeadlessGame, FingersMustGoDownBeforeTheyMoveOrLift) {
    HeadlessGame game;
    EXPECT_FALSE(game.touchMove(1, {0, 0}));
    EXPECT_FALSE(game.touchUp(1, {0, 0}));
    EXPECT_TRUE(game.touchDown(1, {0, 0}));
    // A finger that is already down cannot go down again; the refused call leaves finger 1 down,
    // as the move after it shows.
    EXPECT_FALSE(game.touchDown(1, {5, 5}));
    EXPECT_TRUE(game.touchDown(2, {5, 5})); // another finger is its own stream
    EXPECT_TRUE(game.touchMove(1, {1, 1}));
    EXPECT_TRUE(game.touchUp(1, {1, 1}));
    // Lifting ended the stream for finger 1, so there is nothing left to cancel, while finger 2 is
    // still down and can be.
    EXPECT_FALSE(game.touchCancel(1, {1, 1}));
    EXPECT_TRUE(game.touchCancel(2, {1, 1}));
}

// A scene with one listener that records where touches land, in design points.
struct TouchProbe {
    // One entry per touch callback: 'b' for began, 'm' for moved and 'e' for ended, with the
    // location the scene was given.
    std::vector<std::pair<char, engine::Vec2>> seen;
    // Not owned. The scene tree keeps the sprite alive, so the pointer is good only while that
    // scene exists.
    engine::Sprite* target = nullptr;

    // The callbacks capture this, so a probe must not be copied or moved and must still exist
    // whenever a touch is sent. It needs a HeadlessGame made before it, whose Director runs the
    // scene.
    explicit TouchProbe() {
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        auto sprite = engine::Sprite::create();
        sprite->setContentSize({100, 50});
        // With the anchor in the middle, the position is the centre of the box: 100 by 50 around
        // (300, 200) covers x from 250 to 350 and y from 175 to 225.
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(300, 200);
        layer->addChild(sprite.get());
        scene->addChild(layer.get());
        target = sprite.get();
        auto listener = engine::TouchListener::create();
        listener->onBegan = [this](const engine::Touch& t) {
            seen.push_back({'b', t.location});
            return true;
        };
        listener->onMoved = [this](const engine::Touch& t) { seen.push_back({'m', t.location}); };
        listener->onEnded = [this](const engine::Touch& t) { seen.push_back({'e', t.location}); };
        engine::Director::instance().eventDispatcher().addListener(listener, 0);
        engine::Director::instance().runWithScene(scene);
    }
};

TEST(HeadlessGame, TapAndDragLandWhereAimedInABiggerWindow) {
    HeadlessGame::Options options;
    // Twice the design size set below in both directions, so a touch that skipped the conversion
    // from window to design points would land visibly off.
    options.window = {2048, 1536};
    HeadlessGame game(options);
    engine::Director::instance().setDesignResolution({1024, 768});
    TouchProbe probe;

    game.tap(probe.target); // the centre of its box, whatever the window scale
    // A tap is a down and an up with no move between them.
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0].first, 'b');
    EXPECT_EQ(probe.seen[0].second, (engine::Vec2{300, 200}));
    EXPECT_EQ(probe.seen[1].first, 'e');

    probe.seen.clear();
    // Taken after the tap, which may have moved the clock already, so that only the drag is
    // measured.
    double before = engine::Director::instance().time();
    // Four moves, each followed by 0.1 s, which is six frames. With the down and the up that makes
    // six recorded touches.
    game.drag(game.designToWindow({0, 0}), game.designToWindow({100, 40}), 4, 0.1);
    ASSERT_EQ(probe.seen.size(), 6u);
    // Index 0 is the down and index 1 the first quarter, (25, 10), so index 2 is the halfway point
    // of the drag.
    EXPECT_EQ(probe.seen[2].second, (engine::Vec2{50, 20}));
    EXPECT_EQ(probe.seen[5].second, (engine::Vec2{100, 40}));
    // One frame for the down, 4 × 6 frames of moves, one for the up.
    EXPECT_NEAR(engine::Director::instance().time() - before, 26.0 / 60.0, 1e-9);
}

TEST(HeadlessGame, DialogsAreRecordedAndAnsweredNewestFirstOrById) {
    HeadlessGame game;
    EXPECT_EQ(showAlert("one"), "1");
    EXPECT_EQ(showAlert("two"), "2");
    EXPECT_EQ(showAlert("three"), "3");
    ASSERT_EQ(game.openAlerts().size(), 3u);
    // Open dialogs are listed oldest first, so index 1 is the second one shown.
    EXPECT_EQ(game.openAlerts()[1].title, "two");
    EXPECT_EQ(game.openAlerts()[1].returnButton, "Yes");

    auto alerts = game.events("alert");
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0].str("message"), "Sure?");
    EXPECT_EQ(alerts[0].str("cancel"), "No");
    EXPECT_EQ(alerts[0].str("return"), "Yes");
    EXPECT_EQ(alerts[0].str("other"), "");
    // Each dialog is traced twice, once as an alert with named fields and once as the plain host
    // call that opened it.
    EXPECT_EQ(game.events("host").size(), 3u);

    EXPECT_TRUE(game.answerAlert(-1)); // the newest: "three"
    // The first argument is the button and the second the dialog's id. The next call fails
    // although "two" is still open, because id "1" has gone and the newest dialog is not taken in
    // its place.
    EXPECT_TRUE(game.answerAlert(-2, "1"));
    EXPECT_FALSE(game.answerAlert(-1, "1")); // already answered
    ASSERT_EQ(game.openAlerts().size(), 1u);
    EXPECT_EQ(game.openAlerts()[0].id, "2");
    // One dialog is open at this point, yet the id is 4: ids count the dialogs ever shown in this
    // game, not those still open.
    EXPECT_EQ(showAlert("four"), "4"); // never reuses an id
}

TEST(HeadlessGame, HostCallsAreTracedAndUnknownOnesAreSilent) {
    HeadlessGame game;
    const std::string activity = native::activityClassPath();
    EXPECT_TRUE(platform::host().callStaticMethod(activity, "callShare", "(Ljava/lang/String;)V",
                                                  {std::string("/HomeScreen.png")}));
    EXPECT_FALSE(game.closed());
    EXPECT_TRUE(platform::host().callStaticMethod(activity, "GameClose", "()V", {}));
    EXPECT_TRUE(game.closed());
    // Same class and name but another signature, so the lookup finds nothing.
    EXPECT_FALSE(platform::host().callStaticMethod(activity, "GameClose", "(I)V", {1}));
    EXPECT_FALSE(
        platform::host().callStaticMethod("com/other/Thing", "callShare", "(Ljava/lang/String;)V", {}));

    auto host = game.events("host");
    // Of the four calls only the two that were found are traced; the wrong signature and the
    // foreign class leave no event.
    ASSERT_EQ(host.size(), 2u);
    EXPECT_EQ(host[0].str("class"), activity);
    EXPECT_EQ(host[0].str("method"), "callShare");
    EXPECT_EQ(host[0].str("signature"), "(Ljava/lang/String;)V");
    EXPECT_EQ(host[0].raw("args"), R"(["/HomeScreen.png"])");
    EXPECT_EQ(host[1].raw("args"), "[]");
}

TEST(HeadlessGame, ServicesTraceWhatTheGameDoes) {
    HeadlessGame game;
    auto& d = engine::Director::instance();
    auto id = d.audio().playEffect("TapItem.mp3", false, 1.0f, 0.0f, 1.0f);
    // The id has to be nonzero here, and the trace below must carry the same number.
    EXPECT_NE(id, 0u);
    d.audio().stopEffect(id);
    d.settings().setFloat("AdScale", 0.9f);
    d.settings().setBool("isAdLoaded", true);
    platform::analytics().logEvent("MainScreen", {{"item_id", "LId5"}, {"item_name", "MainScreen"}});
    platform::app().openUrl("https://example.org/more");
    engine::androidLog("main", "hello \"there\"");

    auto audio = game.events("audio");
    ASSERT_EQ(audio.size(), 2u);
    EXPECT_EQ(audio[0].str("op"), "effect");
    EXPECT_EQ(audio[0].str("file"), "TapItem.mp3");
    EXPECT_EQ(audio[0].num("id"), static_cast<double>(id));
    EXPECT_EQ(audio[1].str("op"), "stop");

    auto store = game.events("store");
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store[0].str("key"), "AdScale");
    EXPECT_EQ(store[0].str("type"), "float");
    // Written as a float with the fewest digits that identify it. Widened to double first, 0.9f
    // would print as 0.8999999761581421.
    EXPECT_EQ(store[0].raw("value"), "0.9");
    EXPECT_EQ(store[1].boolean("value"), true);
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScale", 0), 0.9f);

    auto analytics = game.events("analytics");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].raw("params"), R"({"item_id":"LId5","item_name":"MainScreen"})");
    ASSERT_EQ(game.events("url").size(), 1u);
    EXPECT_EQ(game.events("url")[0].str("url"), "https://example.org/more");

    auto logs = game.events("log");
    // Other code may log as well, so the test asks only that the last line is its own instead of
    // counting them.
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back().str("channel"), "android");
    EXPECT_EQ(logs.back().str("tag"), "main");
    EXPECT_EQ(logs.back().str("text"), "hello \"there\"");
}

TEST(HeadlessGame, TraceSinkGetsEveryLineAsItHappens) {
    std::vector<std::string> lines;
    HeadlessGame::Options options;
    // The sink writes to lines by reference, so lines is declared before the game and outlives it.
    options.traceSink = [&](const std::string& l) { lines.push_back(l); };
    HeadlessGame game(options);
    game.emit(common::JsonLine("echo").str("text", "a"));
    // Three frames of 1/60 s are 0.05 s, the time stamped on the second line.
    game.frames(3);
    game.emit(common::JsonLine("echo").str("text", "b"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"t":0,"ev":"echo","text":"a"})");
    EXPECT_EQ(lines[1], R"({"t":0.05,"ev":"echo","text":"b"})");
    // With a sink set, lines go there and the game keeps none in its own trace.
    EXPECT_TRUE(game.trace().empty());
}

TEST(HeadlessGame, FindsNodesAndDumpsThem) {
    HeadlessGame game;
    TouchProbe probe;
    probe.target->setTag(7);
    EXPECT_EQ(game.findByClass("Sprite").size(), 1u);
    EXPECT_EQ(game.findAll([](engine::Node* n) { return n->tag() == 7; }).front(), probe.target);
    EXPECT_TRUE(game.findByPicture("nothing.png").empty());

    // The dump is placed inside a trace line so that the trace reader can check it as a nested
    // value and hand it back as raw text.
    headless::TraceEvent dump(common::JsonLine("dump").raw("tree", game.dumpJson(probe.target)).text(0));
    std::map<std::string, std::string, std::less<>> node;
    // Splits only the outermost object. Values stay raw JSON, which is why the expected kind below
    // includes its quotes.
    ASSERT_TRUE(headless::parseJsonObject(dump.raw("tree"), node)) << dump.line();
    EXPECT_EQ(node["kind"], "\"Sprite\"");
    EXPECT_EQ(node["tag"], "7");
    EXPECT_EQ(node["pos"], "[300,200]");
    // Lower corner, then size: 300 - 0.5 × 100 = 250 and 200 - 0.5 × 50 = 175.
    EXPECT_EQ(node["box"], "[250,175,100,50]");
    EXPECT_EQ(node["flip"], "[false,false]");
    EXPECT_EQ(node["children"], "[]");
    // Without an argument the dump starts at the running scene.
    EXPECT_EQ(game.dumpJson(), common::dumpNode(game.scene()));
}

} // namespace
