/*
 * Builds the animated title screen and carries out what its buttons start. init() creates the
 * pictures at once, while the touch listeners are registered 2 s later, after the entrance moves
 * have ended. onTouchBegan() makes the choice, so a button acts on the press and not on the
 * release. Play, more apps and share switch the event dispatcher off for a while through
 * HoldTouchOFF(), whereas the sound button and the title use their own opacity as a lock. Sharing
 * takes two steps: capture_photo() writes the picture, and Call_ShareOption() passes on its name.
 */
#include "menus/main_screen.h"

#include <cctype>
#include <cstdlib>

#include "app/globals.h"
#include "bridge/ad_network.h"
#include "bridge/bridge_class.h"
#include "bridge/settings_keys.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/platform.h"
#include "engine/render/sdl/render_texture.h"
#include "menus/level_screen.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

engine::Ref<engine::Scene> MainScreen::createScene() {
    return sceneHolding(create());
}

engine::Ref<MainScreen> MainScreen::create() {
    return engine::makeRef<MainScreen>();
}

bool MainScreen::init() {
    if (!Layer::init())
        return false;
    // Level select centres its strip on this number, so coming from the title screen it opens at
    // the first level.
    whichLevel = 0;
    logScreenEvent("MainScreen", "LId5");

    wideOffset = applyWideScreenLayout(this);
    AddBlackPartAtBottom(this);

    background = createSprite(this, "MS_background.png", winCenter(), 0, 1.0f, 1.0f);
    createSprite(this, "BlackBg.png", winCenter(), 0, 1.0f, 1.0f);
    if (isIphone5 && background)
        background->setScaleX(1.27f);

    buildTitle();
    buildButtons();

    scheduleOnce([this] { setTouchRegister(); }, 2.0f, "setTouchRegister");
    return true;
}

void MainScreen::buildTitle() {
    const engine::Size win = winSize();
    // It starts 1000 points above its place and drops in while it bounces, sways and pulses.
    title =
        createSprite(this, "MS_Title1.png", {win.width * 0.5f - 50, win.height - 80 + 1000}, 0, 1.0f, 1.0f);
    if (title) {
        // The jump has no displacement, so the title bounces 30 points in place. The count is the
        // largest 32-bit unsigned number: at 1 s a bounce, about 136 years.
        title->runAction(repeat(sequence({jumpBy(1.0f, {0, 0}, 30, 1)}), 4294967295u));
        // With the anchor on the top edge the title hangs from that point, and the sway and the
        // pulse turn and scale it around there.
        title->setAnchorPoint({0.4f, 1.0f});
        // A relative move that undoes the extra 1000 in the start position: with a height of 768
        // it goes from y 1688 to 688.
        title->runAction(moveBy(1.0f, {0, -1000}));
        title->runAction(repeatForever(sequence({rotateTo(1.5f, -5), rotateTo(1.5f, 3)})));
        title->runAction(repeatForever(sequence({delay(15), scaleTo(1.0f, -1, 1), scaleTo(1.0f, 1.0f)})));
        title->runAction(repeatForever(sequence({scaleTo(1.0f, 1.1f), scaleTo(1.0f, 1.0f)})));

        const engine::Size size = title->contentSize();
        // As a child of the title the tyre follows its drop, sway and pulse, and adds a wider
        // swing of its own.
        if (engine::Sprite* tyre =
                createSprite(title, "MS_Tyre.png", {size.width * 0.5f, size.height * 0.5f + 20},
                             static_cast<unsigned>(-1), 1.0f, 1.0f)) { // z -1: behind the title
            tyre->runAction(repeatForever(sequence({rotateTo(1.5f, -20), rotateTo(1.5f, 20)})));
        }
    }

    if (engine::Sprite* car = createSprite(this, "MS_Car.png", {win.width * 0.5f + 1000, 270}, 1, 1.0f, 1.0f))
        car->runAction(moveBy(1.0f, {-1000, 0})); // drives in from the right
}

void MainScreen::buildButtons() {
    playButton = createSprite(this, "MS_play-button.png", {60, wideOffset + 1190}, 1, 1.0f, 1.0f);
    if (playButton) {
        // jumpTo() names the final place, so the start height above affects just the way in, not
        // where the button comes to rest.
        playButton->runAction(elasticOut(jumpTo(0.8f, {563, 318}, 50, 1), 0.8f));
        playButton->setAnchorPoint({0.5f, 1.0f});
    }
    moreAppsButton = createSprite(this, "more apps.png", {407, 100}, 1, 1.0f, 1.0f);
    wobble(moreAppsButton);
    shareButton = createSprite(this, "share.png", {537, 100}, 1, 1.0f, 1.0f);
    wobble(shareButton);
    // Rotation and scale are separate properties from position, so both loops can run alongside
    // the jump.
    if (playButton) {
        playButton->runAction(repeatForever(sequence({rotateTo(1.0f, -10), rotateTo(1.0f, 10)})));
        playButton->runAction(repeatForever(sequence({scaleTo(1.3f, 1.0f), scaleTo(1.3f, 0.9f)})));
    }

    soundButton =
        createSprite(this, sound == 1 ? "Sound-On.png" : "Sound-OFF.png", {667, 100}, 1, 1.0f, 1.0f);
    // The setting is kept outside this screen, so a game that was muted earlier has its volumes
    // set to zero again when the screen is rebuilt.
    if (sound != 1) {
        engine::Director::instance().audio().setBackgroundMusicVolume(0);
        engine::Director::instance().audio().setEffectsVolume(0);
    }
    wobble(soundButton);
}

void MainScreen::wobble(engine::Node* button) {
    if (!button)
        return;
    // Drawn once, in this order: seconds and degrees in [0, 1).
    const float d1 = randomSeconds();
    const float a1 = randomSeconds();
    const float d2 = randomSeconds();
    const float a2 = randomSeconds();
    // The drawn values stay the same for each round, which keeps the buttons out of step with one
    // another. With 0.5, 0.8, 0.3 and 0.4 a button turns to 0.8 degrees in 0.5 s, to -0.4 in 0.3 s
    // and back upright in 1 s.
    button->runAction(repeatForever(sequence({rotateTo(d1, a1), rotateTo(d2, -a2), rotateTo(1.0f, 0)})));
}

void MainScreen::setTouchRegister() {
    listeners.listen(
        this, {.began = [this](const engine::Touch& t) { return onTouchBegan(t); },
               .moved = [this](const engine::Touch& t) { touchPoint = convertToNodeSpace(t.location); },
               .ended = [this](const engine::Touch& t) { onTouchEnded(t); },
               .keyReleased = [this](engine::KeyCode key) { onKeyReleased(key); }});
}

void MainScreen::EnableTouch() {
    engine::Director::instance().eventDispatcher().setEnabled(true);
}

void MainScreen::HoldTouchOFF(float seconds) {
    engine::Director::instance().eventDispatcher().setEnabled(false);
    // Drops the timer of an earlier hold, which could otherwise switch touches back on before the
    // new time is up.
    unschedule("EnableTouch");
    scheduleOnce([this] { EnableTouch(); }, seconds, "EnableTouch");
}

// The wait is an action on a node of this screen, so fn depends on that node still running its
// actions. The layer itself stands in when the background picture could not be created.
void MainScreen::later(float seconds, std::function<void()> fn) {
    engine::Node* runner = background ? static_cast<engine::Node*>(background) : this;
    runner->runAction(sequence({delay(seconds), call(std::move(fn))}));
}

bool MainScreen::onTouchBegan(const engine::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location);
    // A picture that failed to load leaves a null pointer, which simply never counts as hit.
    const auto hit = [this](const engine::Node* node) {
        return node && node->boundingBox().contains(touchPoint);
    };

    if (hit(playButton)) {
        playSound("sparkle.mp3");
        // The hold outlasts the 0.5 s before the scene change, so a second press cannot start
        // another one.
        HoldTouchOFF(2.0f);
        setParticle(this, touchPoint, false);
        // Level select switches the dispatcher back on itself.
        later(0.5f, [] { engine::Director::instance().replaceScene(LevelScreen::createScene()); });
    } else if (hit(moreAppsButton)) {
        TapItem();
        TapEffect(moreAppsButton);
        HoldTouchOFF(0.5f);
        openMoreApps();
    } else if (hit(shareButton)) {
        TapItem();
        TapEffect(shareButton);
        HoldTouchOFF(0.5f);
        if (capture_photo()) // never hand the host a broken picture
            later(1.0f, [this] { Call_ShareOption(); });
    } else if (hit(soundButton) && soundButton->opacity() == 255) {
        // Anything below 255 blocks the button; the fade brings it back to full after half a
        // second, which stops quick double taps from toggling twice.
        soundButton->setOpacity(254);
        soundButton->runAction(fadeIn(0.5f));
        TapItem();
        TapEffect(soundButton);
        toggleSound();
    } else if (hit(title) && title->opacity() == 255) {
        title->setOpacity(254);
        ParticlePos();
        TapEffect(title);
        ParticlePos();
        title->runAction(sequence({delay(2.0f), fadeIn(1.0f)})); // tappable again after 3 s
    }
    return true;
}

void MainScreen::onTouchEnded(const engine::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location);
}

void MainScreen::toggleSound() {
    auto& audio = engine::Director::instance().audio();
    if (sound == 1) {
        sound = 0;
        soundButton->setTexture("Sound-OFF.png"); // through the texture cache
        audio.setBackgroundMusicVolume(0);
        audio.setEffectsVolume(0);
    } else {
        sound = 1;
        soundButton->setTexture("Sound-On.png");
        // Switching on sets these fixed levels, music at a tenth and effects at full; the volumes
        // from before the mute are not remembered.
        audio.setBackgroundMusicVolume(0.1f);
        audio.setEffectsVolume(1.0f);
    }
}

// Accepts an address with an http or https scheme in either case, a host that is not empty, and no
// spaces or control characters. It checks the form alone and does not look the host up.
bool MainScreen::isWebAddress(const std::string& url) {
    std::string scheme;
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    // The cast to unsigned char is needed because std::tolower() is undefined for negative values,
    // which a plain char can hold.
    for (char c : url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https")
        return false;
    // The host sits between "//" and the path, query or fragment, after any user and before a port.
    std::string host = url.substr(colon + 3);
    // Cutting here first matters: an @ or a colon in the path or query would otherwise be taken
    // for the end of a user name or the start of a port.
    host = host.substr(0, host.find_first_of("/?#"));
    // The last @ counts, as the user part may contain one itself: me@host:80 becomes host:80, and
    // the port goes further down.
    if (const std::size_t at = host.rfind('@'); at != std::string::npos)
        host.erase(0, at + 1);
    // Bracketed hosts contain colons of their own, so they must not reach the port cut below. In
    // [v6]:80 the bracket closes at 3 and substr(1, 2) gives v6; without a closing bracket the
    // host becomes empty and is refused.
    if (host.starts_with('[')) { // [v6]:port
        const std::size_t close = host.find(']');
        host = close == std::string::npos ? std::string() : host.substr(1, close - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty())
        return false;
    // Looks at the whole address, not just the host. Bytes above 0x7f pass.
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return false; // spaces and control characters
    }
    return true;
}

void MainScreen::openMoreApps() {
    std::string url = platform::app().configValue("moreAppsUrl");
    if (url.empty())
        url = kMoreAppsUrl;
    // The configured value and the built-in one both pass this check. A configured value that
    // fails it is not replaced by the built-in one; nothing is opened.
    if (!isWebAddress(url)) {
        engine::log("MainScreen: more-apps address is not a web address, ignored");
        return;
    }
    platform::app().openUrl(url);
}

void MainScreen::ParticlePos() {
    playSound("TitleTap.mp3");
    engine::Ref<engine::ParticleSystem> trail = engine::ParticleSystem::create("ToolCompletion.plist");
    if (!trail)
        return;
    trail->setPosition(winCenter());
    addChild(trail, 100);
    trail->setDuration(-1);
    trail->setScale(0.3f);
    const engine::Color4F white{1, 1, 1, 1};
    trail->setStartColor(white);
    trail->setStartColorVar(white);
    trail->setEndColor(white);
    trail->setEndColorVar(white);
    trail->setTotalParticles(150);
    // Held back until the sequence below restarts it, so emission begins together with the
    // movement.
    trail->stopSystem();

    std::vector<engine::Vec2> points;
    points.reserve(1000);
    points.insert(points.end(), {{302, 568}, {530, 714}, {728, 598}, {500, 490}});
    // The callbacks run as the system's own actions, so a plain pointer serves them; a captured
    // Ref would make the system hold a reference to itself.
    engine::ParticleSystem* system = trail.get();
    // Once stopped and its last particle gone it leaves the layer: a trail per tap would pile up.
    trail->setAutoRemoveOnFinish(true);
    trail->runAction(
        sequence({call([system] { system->resetSystem(); }), cardinalSplineTo(2.0f, points, 1.0f),
                  call([system] { system->stopSystem(); })}));
}

// Renders the running scene into a 1024 by 768 picture and saves it. The caller offers sharing
// only when this returns true.
bool MainScreen::capture_photo() {
    auto& director = engine::Director::instance();
    director.textureCache().removeAll();
    engine::Scene* scene = director.runningScene();
    // Undoes the vertical squeeze made for the banner, so that the picture shows the scene at its
    // full height.
    if (scene)
        scene->setScaleY(1.0f);

    engine::Ref<engine::RenderTexture> target = engine::RenderTexture::create(1024, 768);
    if (!target)
        return false;
    // The middle of the 1024 by 768 target.
    target->setPosition(512, 384);
    if (scene)
        target->render(scene);

    // Back to the banner's scale; a missing or broken value must not fold the scene away.
    const float adScale = settings_keys::kAdScale.read();
    // Zero, negative values, 1 and above, and NaN all fail this test and leave the scene at full
    // height; 0.9, for instance, is put back.
    if (scene && adScale > 0.0f && adScale < 1.0f)
        scene->setScaleY(adScale);

    return target->saveToFile("HomeScreen.png", true); // logs its own failure
}

// The signature string promises a static Java method that takes one String and returns nothing, so
// both sides have to change together. The file name must stay in line with the one capture_photo()
// saves.
void MainScreen::Call_ShareOption() {
    BridgeClass::callStatic(AppActivityClassName, "callShare", "(Ljava/lang/String;)V",
                            {std::string("/HomeScreen.png")});
}

void MainScreen::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back)
        return;
    // The banner is hidden before the question is asked. Quitting waits for the answer, which
    // arrives in onNativeAlertDismissed().
    AdNetwork::getInstance()->hideAdMobBannerAd();
    exitDialog.ask([this](int tag, ButtonType button) { onNativeAlertDismissed(tag, button); });
}

void MainScreen::onNativeAlertDismissed(int /*tag*/, ButtonType button) {
    // The pressed button and the exit step are handed over together, leaving it to exitDialog to
    // decide whether the game ends.
    exitDialog.settle(button, [] { AdNetwork::getInstance()->exitGame(); });
}
