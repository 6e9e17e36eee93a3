/*
 * Plays the title screen in a launched headless game through taps, fingers and the back key, and
 * judges it by its nodes, the sound flag, the stored settings and the trace of what reached the
 * files, the audio and the host. The screen ignores input for its first 2 s, so most tests begin
 * with ready(), which waits that out and empties the trace so that counts start at zero. An
 * accepted tap on a button holds further input for about half a second, which is why the tests let
 * time pass between taps.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "engine/platform/platform.h"
#include "game/menus/menus_fixture.h"
#include "menus/main_screen.h"

namespace {

// The helpers look their nodes up by picture file on each call and keep no pointers, so they stay
// right after enter() brings a new screen or the sound button changes its picture.
class MainScreenTest : public menutest::LaunchedGame {
protected:
    // Past the 2.0 s start, with the buttons in place.
    void ready() {
        // 0.1 s past the end of the start. Emptying the trace also drops the events of the launch,
        // so a test that wants those must not call ready().
        game.advance(2.1);
        game.clearTrace();
    }
    engine::Node* play() const { return picture("MS_play-button.png"); }
    engine::Node* share() const { return picture("share.png"); }
    engine::Node* title() const { return picture("MS_Title1.png"); }
    engine::Node* soundButton() const {
        // The button shows one of two pictures, so a miss on the first means it is off, or not
        // there at all.
        if (engine::Node* on = picture("Sound-On.png"))
            return on;
        return picture("Sound-OFF.png");
    }
    std::string soundPicture() const {
        // A missing button gives an empty name, which fails the comparison in the test instead of
        // crashing it.
        const auto* sprite = dynamic_cast<const engine::Sprite*>(soundButton());
        return sprite ? sprite->pictureFile() : std::string();
    }
    std::vector<headless::TraceEvent> hostCalls(const std::string& method) const {
        return where("host", "method", method);
    }
    // This is the switch of the whole event dispatcher, so while it is off no button on the screen
    // gets a touch.
    static bool inputOn() { return engine::Director::instance().eventDispatcher().isEnabled(); }
};

// No ready() here: it would wipe the opening event from the trace. The params are compared as raw
// text, so the order of the keys counts too.
TEST_F(MainScreenTest, OpensWithItsEventAndStartsLevelZero) {
    const auto events = game.events("analytics");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].str("event"), "MainScreen");
    EXPECT_EQ(events[0].raw("params"), "{\"item_id\":\"LId5\",\"item_name\":\"MainScreen\"}");
    EXPECT_EQ(sceneName(), "MainScreen");
    EXPECT_EQ(soundPicture(), "Sound-On.png");
}

struct SpriteCase {
    const char* picture;
    const char* parent; // empty: the title screen's layer
    engine::Vec2 at;
    int z;
    // The position is that of the anchor, so the title with {0.4, 1.0} hangs from a point on its
    // top edge.
    engine::Vec2 anchor;
};

// Where everything rests once the title has dropped, the car has driven in and the play button has
// landed (2 s: a whole number of the title's bounces).
TEST_F(MainScreenTest, EverythingComesToRestInItsPlace) {
    // Exactly 2.0 s and not ready(), whose extra 0.1 s would catch the title in the middle of a
    // bounce.
    game.advance(2.0);
    const engine::Vec2 middle{0.5f, 0.5f};
    const SpriteCase cases[] = {
        {"MS_background.png", "", {512, 384}, 0, middle},
        {"BlackBg.png", "", {512, 384}, 0, middle},
        {"MS_Title1.png", "", {462, 688}, 0, {0.4f, 1.0f}},
        {"MS_Car.png", "", {512, 270}, 1, middle},
        {"MS_play-button.png", "", {563, 318}, 1, {0.5f, 1.0f}},
        {"more apps.png", "", {407, 100}, 1, middle},
        {"share.png", "", {537, 100}, 1, middle},
        {"Sound-On.png", "", {667, 100}, 1, middle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const engine::Node* node = picture(c.picture);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->parent(), top<MainScreen>());
        EXPECT_NEAR(node->position().x, c.at.x, 0.01);
        EXPECT_NEAR(node->position().y, c.at.y, 0.01);
        EXPECT_EQ(node->localZOrder(), c.z);
        EXPECT_EQ(node->anchorPoint(), c.anchor);
    }
    // The background is widened against the layer's 0.8; the black veil is drawn over it.
    EXPECT_FLOAT_EQ(picture("MS_background.png")->scaleX(), 1.27f);
    // Both pictures have z 0, so their order among the children decides which is drawn on top. The
    // table above has already shown that both exist, so neither index can be the end of the list.
    const auto& layerChildren = top<MainScreen>()->children();
    const auto indexOf = [&](const char* file) {
        return std::find(layerChildren.begin(), layerChildren.end(), picture(file)) - layerChildren.begin();
    };
    EXPECT_LT(indexOf("MS_background.png"), indexOf("BlackBg.png"));

    // The tyre turns behind the title, as its child.
    const engine::Node* tyre = picture("MS_Tyre.png");
    ASSERT_NE(tyre, nullptr);
    EXPECT_EQ(tyre->parent(), title());
    // A negative z puts a child behind its parent's own picture; the position is the middle of the
    // title, raised by 20.
    EXPECT_EQ(tyre->localZOrder(), -1);
    const engine::Size titleSize = title()->contentSize();
    EXPECT_EQ(tyre->position(), engine::Vec2(titleSize.width * 0.5f, titleSize.height * 0.5f + 20));
}

TEST_F(MainScreenTest, TouchesAndTheBackKeyDoNothingInTheFirstTwoSeconds) {
    game.advance(1.0);
    game.tap(play());
    game.tap(share());
    game.tap(soundButton());
    game.backKey();
    // Longer than the half second Play needs to leave the screen, so a tap that had been taken
    // would show by now, while the whole test still ends inside the first 2 s.
    game.advance(0.8);
    EXPECT_EQ(sceneName(), "MainScreen");
    EXPECT_TRUE(game.openAlerts().empty());
    EXPECT_TRUE(game.events("file").empty());
    EXPECT_EQ(soundPicture(), "Sound-On.png");
    EXPECT_EQ(sound, 1);
}

// Input stays off from the tap until level select is up, so nothing else can be pressed while the
// change is pending.
TEST_F(MainScreenTest, PlayLeadsToLevelSelectAfterHalfASecondWithInputLeftOff) {
    ready();
    game.tap(play());
    EXPECT_EQ(effects("sparkle.mp3"), 1);
    EXPECT_FALSE(inputOn());
    game.advance(0.4);
    EXPECT_EQ(sceneName(), "MainScreen");
    game.advance(0.1);
    ASSERT_EQ(sceneName(), "LevelScreen");
    EXPECT_EQ(scenes(), std::vector<std::string>{"LevelScreen"}); // no loading scene between
    EXPECT_FALSE(inputOn());                                      // level select switches it back on itself
    game.advance(0.15);
    EXPECT_TRUE(inputOn());
}

TEST_F(MainScreenTest, SoundButtonTogglesAndIgnoresASecondTapWithinHalfASecond) {
    ready();
    game.tap(soundButton());
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(soundPicture(), "Sound-OFF.png");
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 0.0f);

    // Still inside the half second after the first tap, so this one must change nothing; the next
    // comes about 0.7 s after the first and is taken.
    game.advance(0.2);
    game.tap(soundButton());
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(soundPicture(), "Sound-OFF.png");

    game.advance(0.5);
    game.tap(soundButton());
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(soundPicture(), "Sound-On.png");
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 1.0f);
    // Three taps but two sounds: the ignored one makes none.
    EXPECT_EQ(effects("TapItem.mp3"), 2);
}

TEST_F(MainScreenTest, WithSoundOffItIsCreatedSilent) {
    // Set before the new screen is made, since the test is about how it comes up and not about a
    // later toggle.
    sound = 0;
    enter(MainScreen::createScene());
    EXPECT_EQ(soundPicture(), "Sound-OFF.png");
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 0.0f);
    EXPECT_EQ(game.audio().music(), "Cargamesound.mp3"); // muted, not stopped
}

TEST_F(MainScreenTest, TitleTapFiresTwoTrailsAndIsDeafForThreeSeconds) {
    ready();
    game.tap(title());
    EXPECT_EQ(effects("TitleTap.mp3"), 2);
    EXPECT_EQ(countPicture("ToolCompletion.plist"), 2);

    // These two taps fall about 1.5 s and 2.8 s after the first. Neither may start the 3 s again:
    // if the one at 1.5 s did, the title would be deaf until 4.5 s and the tap at 3.1 s below
    // would fail.
    game.advance(1.5);
    game.tap(title());
    game.advance(1.3); // 2.8 s after the first tap
    game.tap(title());
    EXPECT_EQ(effects("TitleTap.mp3"), 2);

    game.advance(0.3);
    game.tap(title());
    EXPECT_EQ(effects("TitleTap.mp3"), 4);
    EXPECT_EQ(countPicture("ToolCompletion.plist"), 4);
    game.advance(10);
    EXPECT_EQ(countPicture("ToolCompletion.plist"), 0) << "played-out trails stayed in the layer";
}

TEST_F(MainScreenTest, ShareWritesThePictureAtOnceAndCallsTheHostASecondLater) {
    ready();
    const double tapped = now();
    game.tap(share());
    const auto files = game.events("file");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].str("path"), "HomeScreen.png");
    EXPECT_GT(files[0].num("bytes").value_or(0), 0);
    // The first eight bytes must be the PNG signature, so an empty or cut-off file fails here even
    // though its event was traced.
    std::ifstream png(game.dataDir() + "/HomeScreen.png", std::ios::binary);
    std::string magic(8, '\0');
    png.read(magic.data(), 8);
    EXPECT_EQ(magic, std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_FALSE(inputOn());

    game.advance(0.4);
    game.tap(soundButton()); // input is off for 0.5 s
    EXPECT_EQ(sound, 1);
    EXPECT_TRUE(hostCalls("callShare").empty());

    // This brings the time since the tap to about 1 s, when the host is called; the 0.05 s allowed
    // below is three frames.
    game.advance(0.6);
    const auto calls = hostCalls("callShare");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].t() - tapped, 1.0, 0.05);
    EXPECT_EQ(calls[0].str("class"), AppActivityClassName);
    EXPECT_EQ(calls[0].str("signature"), "(Ljava/lang/String;)V");
    // The host gets the name with a leading slash, while the file event above has it without one.
    EXPECT_EQ(calls[0].raw("args"), "[\"/HomeScreen.png\"]");
    EXPECT_TRUE(inputOn());
}

// A device in the picture's place takes no file: one log line, an error event, and the host is
// never handed the name of a picture that is not there.
TEST_F(MainScreenTest, ShareThatCannotWriteThePictureDoesNotCallTheHost) {
    ready();
    // /dev/full can be opened, but writing to it fails as on a full disk, possibly no earlier than
    // the flush. The trace is emptied after the link is made, so what follows comes from the tap
    // alone.
    std::filesystem::create_symlink("/dev/full", game.dataDir() + "/HomeScreen.png");
    game.clearTrace();
    game.tap(share());
    // Well past the 1 s after which the host would have been called.
    game.advance(1.5);
    EXPECT_TRUE(hostCalls("callShare").empty());
    EXPECT_TRUE(game.events("file").empty());
    ASSERT_EQ(game.events("error").size(), 1u);
    EXPECT_NE(game.events("error")[0].str("why")->find("HomeScreen.png"), std::string::npos);
    int lines = 0;
    // The comparison adds 1 for each line that names the picture, so a failure logged twice would
    // be caught.
    for (const auto& e : game.events("log"))
        lines += e.str("text")->find("HomeScreen.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

struct CaptureScaleCase {
    float stored;
    float sceneScaleY;
};

// The share capture is taken at full height; afterwards the scene goes back to the banner's scale,
// and a stored value that would fold the scene away is not applied.
TEST_F(MainScreenTest, ShareCaptureRestoresTheBannerScale) {
    // 0.9 and 1.0 are applied as stored; 0 would flatten the scene and -2 would turn it over, so
    // both end at full height, 1.
    const CaptureScaleCase cases[] = {{0.9f, 0.9f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {-2.0f, 1.0f}};
    ready();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        game.store().setFloat("AdScale", c.stored);
        // No case expects 0.5, so a capture that left the scale alone fails in each of them.
        game.scene()->setScaleY(0.5f); // as a banner leaves it
        ASSERT_TRUE(game.tap(share()));
        EXPECT_FLOAT_EQ(game.scene()->scaleY(), c.sceneScaleY);
        game.advance(0.6); // past the tap's hold
    }
    // One file per case shows that no tap was lost to the hold of the one before.
    EXPECT_EQ(game.events("file").size(), std::size(cases));
}

struct ExitCase {
    const char* name;
    int hostCode;
    bool closes;
    bool bannerBack;
};

// "Yes" and "No" both bring the banner back and clear the flag. The third code, -3, is neither
// answer: the game stays open, the banner stays hidden and the flag stays set.
TEST_F(MainScreenTest, ExitDialogAnswers) {
    const ExitCase cases[] = {
        {"No", -2, false, true},
        {"another way", -3, false, false},
        {"Yes", -1, true, true}, // last: the game stays closed
    };
    // Without a loaded banner there would be nothing to hide behind the dialog or to bring back
    // after it.
    game.ads().load("home");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(MainScreen::createScene());
        // Emptying the trace here makes the GameClose count below belong to this case alone.
        ready();
        isExitPopupVisible = true; // consulted by nobody here, cleared by a real answer
        game.backKey();
        game.frames(1);
        ASSERT_EQ(game.openAlerts().size(), 1u);
        const headless::OpenAlert dialog = game.openAlerts().front();
        EXPECT_EQ(dialog.title, "Glimmoto");
        EXPECT_EQ(dialog.message, "Are You Sure Do you Want To Exit ?");
        EXPECT_EQ(dialog.cancel, "No");
        EXPECT_EQ(dialog.returnButton, "Yes");
        EXPECT_EQ(dialog.other, "");
        EXPECT_FALSE(game.ads().shown("home"));

        ASSERT_TRUE(game.answerAlert(c.hostCode));
        game.frames(1);
        EXPECT_EQ(game.closed(), c.closes);
        EXPECT_EQ(hostCalls("GameClose").size(), c.closes ? 1u : 0u);
        EXPECT_EQ(game.ads().shown("home"), c.bannerBack);
        EXPECT_EQ(isExitPopupVisible, !c.bannerBack);
        EXPECT_EQ(sceneName(), "MainScreen");
    }
}

// Two presses of the back key open two dialogs, and "Yes" to both must close the game once. An
// answer that comes after its screen has gone is still taken by the dialog but must reach nobody.
TEST_F(MainScreenTest, ExitAnswersThatArriveTwiceOrLateAreHarmless) {
    ready();
    game.backKey();
    game.backKey();
    game.frames(1);
    ASSERT_EQ(game.openAlerts().size(), 2u);
    const std::string older = game.openAlerts().front().id;
    ASSERT_TRUE(game.answerAlert(-1));
    ASSERT_TRUE(game.answerAlert(-1));
    EXPECT_EQ(hostCalls("GameClose").size(), 1u);
    EXPECT_FALSE(game.answerAlert(-1, older)); // already answered

    // A dialog left open on a title screen that has gone.
    enter(MainScreen::createScene());
    // This also drops the GameClose of the first half from the trace, so the empty check at the
    // end speaks for the late answer alone.
    ready();
    game.backKey();
    game.frames(1);
    game.tap(play());
    game.advance(0.6);
    ASSERT_EQ(sceneName(), "LevelScreen");
    ASSERT_TRUE(game.answerAlert(-1));
    game.frames(1);
    EXPECT_TRUE(hostCalls("GameClose").empty());
    EXPECT_EQ(sceneName(), "LevelScreen");
}

// An AppServices that hands out a configured address and records what is opened.
class ConfiguredApp : public platform::AppServices {
public:
    explicit ConfiguredApp(std::string url) : url_(std::move(url)) {}
    void openUrl(const std::string& url) override { opened.push_back(url); }
    // Any other key gets an empty string, the same as an address that is not configured.
    std::string configValue(const std::string& key) override { return key == "moreAppsUrl" ? url_ : ""; }
    std::vector<std::string> opened;

private:
    std::string url_;
};

struct MoreAppsCase {
    const char* configured;
    const char* opens; // empty: nothing is opened
};

// An empty setting falls back to the built-in address, but a refused one opens nothing at all. The
// scheme may be in capitals. A host is required: ":443", "user@" and "[]" each have something in
// its place but no host, while a bracketed IPv6 address with a port passes. A space or a line
// break anywhere refuses the whole address.
TEST_F(MainScreenTest, MoreAppsOpensOnlyWebAddresses) {
    const MoreAppsCase cases[] = {
        {"", MainScreen::kMoreAppsUrl},
        {"https://apps.example/glimmoto", "https://apps.example/glimmoto"},
        {"HTTP://apps.example/", "HTTP://apps.example/"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"intent://scan#Intent;end", ""},
        {"https://", ""},
        {"https://:443/apps", ""},
        {"https://?q=apps", ""},
        {"https://user@/apps", ""},
        {"https://[]/apps", ""},
        {"https://[2001:db8::1]:8080/apps", "https://[2001:db8::1]:8080/apps"},
        {"https://store.example:8443", "https://store.example:8443"},
        {"https://apps.example/a b", ""},
        {"https://apps.example/\n", ""},
    };
    ready();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        ConfiguredApp app(c.configured);
        platform::install({&game.tracedAds(), nullptr, &game.host(), &app});
        game.advance(0.6); // past the previous tap's hold
        game.tap(picture("more apps.png"));
        if (*c.opens)
            EXPECT_EQ(app.opened, std::vector<std::string>{c.opens});
        else
            EXPECT_TRUE(app.opened.empty());
        // The app lives only for this round of the loop, so it is taken out again before it is
        // destroyed and the platform is left holding a dead pointer.
        platform::install({&game.tracedAds(), nullptr, &game.host(), nullptr});
    }
    // The sound comes with each tap, whether or not an address opens, which proves that the
    // refused cases did reach the button.
    EXPECT_EQ(effects("TapItem.mp3"), static_cast<int>(std::size(cases)));
}

// Play's finger lands first and wins. The 1.2 s wait is longer than the 1 s before a share calls
// the host, so a late second action would be seen too.
TEST_F(MainScreenTest, SeveralFingersAtOnceActOnce) {
    ready();
    down(0, centreOf(play()));
    down(1, centreOf(share()));
    down(2, centreOf(soundButton()));
    game.frames(1);
    up(0, centreOf(play()));
    up(1, centreOf(share()));
    up(2, centreOf(soundButton()));
    game.advance(1.2);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_TRUE(game.events("file").empty());
    EXPECT_TRUE(hostCalls("callShare").empty());
    EXPECT_EQ(sound, 1);
}

TEST_F(MainScreenTest, TouchesOutsideTheWindowDoNothing) {
    ready();
    for (engine::Vec2 p : {engine::Vec2{-300, -300}, engine::Vec2{4000, 100}, engine::Vec2{500, -1e7f}})
        tapAt(p);
    game.advance(0.6);
    EXPECT_EQ(sceneName(), "MainScreen");
    // Catches a touch that landed on something that sounds without changing the scene, such as the
    // title.
    EXPECT_TRUE(where("audio", "op", "effect").empty());
}

// Starts right at the launch without ready(), so the 180 frames, 3 s, cover the start as well. The
// nodes can be kept in an array because nothing is tapped and no picture is swapped.
TEST_F(MainScreenTest, SmallButtonsWobbleWithinADegree) {
    const engine::Node* buttons[] = {picture("more apps.png"), share(), soundButton()};
    for (const engine::Node* button : buttons)
        ASSERT_NE(button, nullptr);
    for (int i = 0; i < 180; ++i) {
        game.frames(1);
        for (const engine::Node* button : buttons)
            ASSERT_LE(std::fabs(button->rotation()), 1.0f);
    }
}

} // namespace
