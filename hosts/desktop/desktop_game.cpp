#include "hosts/desktop/desktop_game.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>

#include "engine/audio/sdl_mixer_audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/settings/sqlite_settings_store.h"
#include "game/bridge/native_callbacks.h"
#include "hosts/common/json_line.h"
#include "hosts/common/node_dump.h"
#include "hosts/common/recording_audio.h"
#include "hosts/common/recording_store.h"
#include "hosts/common/trace_lines.h"
#include "hosts/desktop/desktop_session.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

void say(const std::string& text) {
    std::fprintf(stderr, "glimmoto: %s\n", text.c_str());
}

// An absolute, tidy form of a folder the user named (relative to where glimmoto started).
std::string absoluteDir(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    if (ec)
        return dir;
    return p.lexically_normal().string();
}

// Makes the folder if it is missing; false unless it is a folder the game can write in.
bool makeWritableDir(const std::string& dir, std::error_code& made) {
    fs::create_directories(dir, made);
    std::error_code ec;
    return fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// Xlib ends the process when the X server goes away; say so plainly and leave with our own code.
// Settings and analytics are written as they happen, so nothing is lost by not unwinding.
int displayWentAway(void*) {
    static const char text[] = "glimmoto: the display went away; the game has stopped\n";
    [[maybe_unused]] auto n = ::write(STDERR_FILENO, text, sizeof text - 1);
    ::_exit(kExitNoDisplay);
}

// Found at run time in the X library SDL already loaded, so the build needs no X headers.
void watchForLostDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11")
        return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(RTLD_DEFAULT, "XSetIOErrorHandler")))
        set(displayWentAway);
}

// The title of the window, whatever the game calls its view.
constexpr const char* kWindowTitle = "Glimmoto";
// The file every generated asset pack holds.
constexpr const char* kPackSignature = "manifest-sizes.txt";

// The video drivers to try, from what the environment says is there: never SDL's off-screen
// stand-ins, which would run the game in a window nobody sees. SDL_VIDEODRIVER, when set, wins.
std::string displayDrivers() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("SDL_VIDEODRIVER"))
        return std::getenv("SDL_VIDEODRIVER");
    std::string drivers;
    if (set("DISPLAY"))
        drivers = "x11";
    if (set("WAYLAND_DISPLAY"))
        drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints on a machine without a sound card; the game says so itself in
// one line. Loaded here first, so the copy SDL loads later is this one, handler and all.
void quietAlsa() {
#ifdef __EMSCRIPTEN__
    return; // a web page has no ALSA, and dlopen there stops the program
#endif
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(ignoreAlsa);
}

// A headless run's pictures are numbered from 001 again: an older run's would mix with them.
// Only names this program writes go ("NNN-Scene.png"); anything else in the folder stays.
void clearOldShots(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        const bool ours =
            name.size() > 8 && name.ends_with(".png") && name[3] == '-' &&
            std::all_of(name.begin(), name.begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
        if (ours && entry.is_regular_file(ec))
            fs::remove(entry.path(), ec);
    }
}

} // namespace

DesktopGame::DesktopGame(DesktopOptions options, std::chrono::steady_clock::time_point started)
    : impl_(std::make_unique<Impl>(std::move(options), started)) {}

DesktopGame::~DesktopGame() = default;

int DesktopGame::run() {
    if (int failed = start(); failed != kExitOk)
        return failed;
    while (step())
        impl_->pace();
    return finish();
}

int DesktopGame::start() {
    if (int failed = impl_->prepareFolders(); failed != kExitOk)
        return failed;
    if (int failed = impl_->openSessionFiles(); failed != kExitOk)
        return failed;
    if (int failed = impl_->openDisplay(); failed != kExitOk)
        return failed;
    impl_->installServices();
    impl_->launch();
    return kExitOk;
}

bool DesktopGame::step() {
    return impl_->step();
}

int DesktopGame::finish() {
    return impl_->finish();
}

// --- set-up -------------------------------------------------------------------------------------------

DesktopGame::Impl::Impl(DesktopOptions o, std::chrono::steady_clock::time_point t0)
    : options(std::move(o)), started(t0), ads(makeHostAdKit(options.pretendAds)),
      handoff(!options.headless && !options.autoplay) {}

DesktopGame::Impl::~Impl() {
    shutDown();
}

int DesktopGame::Impl::prepareFolders() {
    assetsDir =
        absoluteDir(options.assetsDir.empty() ? std::string(GLIMMOTO_DEFAULT_ASSETS) : options.assetsDir);
    std::error_code ec;
    if (!fs::is_directory(assetsDir, ec)) {
        say("no asset folder at " + assetsDir + " (build the game, or point --assets at the asset pack)");
        return kExitBadSetup;
    }
    // The generator signs every pack with its list of files.
    if (!fs::is_regular_file(fs::path(assetsDir) / kPackSignature, ec)) {
        say(assetsDir + " is not a Glimmoto asset pack (it has no " + kPackSignature +
            "); point --assets at the pack the build makes");
        return kExitBadSetup;
    }
    const std::string data = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    if (data.empty()) {
        say("no folder for settings: set HOME or XDG_DATA_HOME, or pass --data DIR");
        return kExitBadSetup;
    }
    dataDir = absoluteDir(data);
    if (std::error_code made; !makeWritableDir(dataDir, made)) {
        say("cannot create or write the data folder " + dataDir +
            (made ? " (" + made.message() + ")" : std::string()) + "; pass --data DIR");
        return kExitBadSetup;
    }
    if (options.headless) {
        shotsDir =
            absoluteDir(options.screenshotsDir.empty() ? dataDir + "/screenshots" : options.screenshotsDir);
        if (std::error_code made; !makeWritableDir(shotsDir, made)) {
            say("cannot create or write the screenshot folder " + shotsDir);
            return kExitBadSetup;
        }
        clearOldShots(shotsDir);
    }
    return kExitOk;
}

int DesktopGame::Impl::openDisplay() {
    if (options.headless) {
        // Off screen needs no display; the bot plays silently.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            say(std::string("cannot start SDL: ") + SDL_GetError());
            return kExitNoDisplay;
        }
        sdlStarted = true;
        pixels = {float(options.windowWidth), float(options.windowHeight)};
        return kExitOk;
    }
    const std::string drivers = displayDrivers();
    if (drivers.empty()) {
        say("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are empty); try --headless");
        return kExitNoDisplay;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // Mesa's software GL (llvmpipe: what draws where there is no GPU, under Xvfb too) starts a
    // rasteriser thread a core and wakes them all for every draw. The game's frames are small
    // redraws: with two threads it spends 0.6-0.7 of the CPU a frame and still draws whole
    // frames at over 100 a second (docs/performance.md). GPU drivers ignore the variable, and a
    // user's own setting stands.
    setenv("LP_NUM_THREADS", "2", 0);
    // Fingers reach the game as fingers (desktop_events.cpp), never also as a made-up mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        say(std::string("no display to open a window on (") + SDL_GetError() + "); try --headless");
        return kExitNoDisplay;
    }
    sdlStarted = true;
    // A window nobody can see is no window: SDL_VIDEODRIVER may still name a stand-in.
    if (const std::string driver = SDL_GetCurrentVideoDriver(); driver == "offscreen" || driver == "dummy") {
        say("no display to open a window on (SDL offers only its " + driver + " driver); try --headless");
        return kExitNoDisplay;
    }
    // Pacing is ours (SDL_Delay); the frame rate must not hang on the screen's refresh.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL;
    if (options.highDensity)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = options.windowWidth, height = options.windowHeight;
    if (SDL_DisplayMode screen{}; options.fullscreen && SDL_GetDesktopDisplayMode(0, &screen) == 0) {
        // Made at the screen's own size and corner: with no window manager to honour the
        // full-screen request, the window must already cover the screen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        x = y = 0;
        width = screen.w;
        height = screen.h;
    } else if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window = SDL_CreateWindow(kWindowTitle, x, y, width, height, flags);
    if (!window) {
        say(std::string("cannot open a window (") + SDL_GetError() + "); try --headless");
        return kExitNoDisplay;
    }
    renderer = engine::SdlRenderer::forWindow(window);
    if (!renderer) {
        say(std::string("no accelerated renderer for the window (") + SDL_GetError() + "); try --headless");
        return kExitNoDisplay;
    }
    renderer->setCulling(options.culling);
    renderer->setStillLayers(options.stillLayers);
    if (!options.partialRedraw)
        renderer->setPartialRedraw(false);
    watchForLostDisplay();
    windowResized();
    return kExitOk;
}

void DesktopGame::Impl::installServices() {
    auto& d = engine::Director::instance();
    if (traceOut) {
        engine::setLogSink([this](engine::LogChannel channel, std::string_view tag, std::string_view text) {
            engine::stderrLogSink()(channel, tag, text);
            trace(common::logLine(channel, tag, text));
        });
    }
    d.reset();
    d.setWindowSizeInPixels(replayWindow.value_or(pixels));
    d.filePaths().setAssetRoots({assetsDir});
    d.filePaths().setWritableDirectory(dataDir);
    // A recording says which seed it was played with, so even an unseeded run can be replayed.
    const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    engine::seedRandom(seed);

    quietAlsa();
    std::unique_ptr<engine::AudioEngine> audio = engine::SdlMixerAudioEngine::create();
    if (!audio) {
        engine::log("audio: none available; the game plays silently");
        audio = std::make_unique<engine::SilentAudioEngine>();
    }
    if (traceOut)
        audio = std::make_unique<common::RecordingAudio>(tracer(), std::move(audio));
    d.setAudio(std::move(audio));
    std::unique_ptr<engine::SettingsStore> settings;
    if (!replaying) {
        settings = engine::SqliteSettingsStore::open(engine::settingsPath(dataDir));
        if (!settings)
            engine::log("settings: cannot open %s; settings last only this run",
                        engine::settingsPath(dataDir).c_str());
    }
    if (!settings)
        settings = std::make_unique<engine::MemorySettingsStore>();
    if (options.wrapSettings && !replaying)
        settings = options.wrapSettings(std::move(settings));
    d.setSettings(sessionStore(std::move(settings)));
    analytics = std::make_unique<JsonlAnalytics>(dataDir + "/analytics.jsonl");
    ads->setWindowPixels(pixels);
    ads->setAutoClose(options.autoplay);
    ads->setShownHook(
        [this](const std::string& name) { printEvent(common::JsonLine("ad").str("shown", name)); });
    installHostMethods();
    platform::install(sessionServices(seed));
    d.setObserver(this);
    if (renderer)
        d.setRenderer(this);
    if (options.autoplay) {
        bot = std::make_unique<AutoplayBot>(
            AutoplayBot::Hooks{[this] { return dialogs.isOpen(); },
                               [this](int code) { dialogs.dismissNewest(code); }},
            options.level);
        botPlaying = true;
    }
}

void DesktopGame::Impl::launch() {
    hostEvent("launch", [] {
        native::startup();
        native::didFinishLaunching();
    });
    auto& d = engine::Director::instance();
    pacer.setInterval(d.animationInterval());
}

// --- the frame loop -----------------------------------------------------------------------------------

bool DesktopGame::Impl::step() {
    auto& d = engine::Director::instance();
    if (quit || (options.frames >= 0 && framesRun >= options.frames))
        return false;
    pumpEvents();
    if (quit)
        return false;
    // An overlay that opened under a held finger ends the game's touch.
    if (dialogs.isOpen() || ads->covering())
        cancelTouches();
    ads->tick(d.animationInterval());
    handoff.reap();
    if (d.isAnimating()) {
        if (botPlaying && !bot->beforeFrame())
            botFinished(tailFrames);
        if (replaying)
            replayBeforeFrame();
        runFrame();
        ++framesRun;
        if (!renderer)
            afterHeadlessFrame();
    }
    return !(tailFrames >= 0 && tailFrames-- == 0);
}

void DesktopGame::Impl::pace() {
    if (renderer && !options.unpaced) {
        pacer.setInterval(engine::Director::instance().animationInterval());
        pacer.wait();
    }
}

int DesktopGame::Impl::finish() {
    if (options.headless)
        saveShot(plan.finalName());
    if (recorder)
        recorder->finish();
    // Where the session ended, for comparing it with its replay (`dump` after the recording).
    trace(
        common::JsonLine("dump").raw("tree", common::dumpNode(engine::Director::instance().runningScene())));
    printEvent(common::JsonLine("quit")
                   .integer("frames", framesRun)
                   .str("left", currentScene)
                   .raw("leftStats", sceneMeter.stretchJson(framesRun))
                   .raw("run", runMeter.stretchJson(framesRun))
                   .integer("peakRssKib", ProcessMeter::peakRssKib()));
    if (options.headless)
        say("pictures of the run are in " + shotsDir);
    if (bot && botPlaying) {
        // Stopped from outside (--frames, the window closed): not the bot's failure.
        engine::log("autoplay stopped while %s", bot->status().c_str());
    } else if (bot && bot->failed()) {
        say("autoplay did not finish its tour: " + bot->status());
        return kExitBotFailed;
    }
    return kExitOk;
}

void DesktopGame::Impl::botFinished(long long& tailFrames) {
    botPlaying = false;
    engine::log("autoplay: %s", bot->status().c_str());
    // In a window the player takes over, unless the bot came for one level's timings; off screen,
    // or after that level, one more second shows how it ended.
    if (options.headless || !options.level.empty())
        tailFrames = 60;
}

void DesktopGame::Impl::afterHeadlessFrame() {
    if (!readyPrinted)
        printReady();
    if (auto name = plan.due(engine::Director::instance().time()))
        saveShot(*name);
}

// --- drawing ------------------------------------------------------------------------------------------

void DesktopGame::Impl::collectOverlays() {
    overlay.clear();
    ads->draw(painter, overlay);
    dialogs.draw(painter, overlay, pixels);
}

void DesktopGame::Impl::drawFrame(const engine::DrawList& frame, engine::Size designSize) {
    collectOverlays();
    // Overlays are laid out in window pixels, over the scene.
    renderer->drawLayers({{&frame, designSize}, {&overlay, pixels}});
    const engine::FrameStats& drawn = renderer->lastFrameStats();
    sceneMeter.addFill(drawn.screens, drawn.redrawn);
    runMeter.addFill(drawn.screens, drawn.redrawn);
    if (!readyPrinted)
        printReady();
}

bool DesktopGame::Impl::saveShot(const std::string& name) {
    auto& d = engine::Director::instance();
    const int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
    if (!offscreen || offscreen->outputSize().width != pixels.width ||
        offscreen->outputSize().height != pixels.height)
        offscreen = engine::SdlRenderer::offscreen(w, h);
    if (!offscreen)
        return false;
    engine::DrawList frame;
    if (engine::Scene* s = d.runningScene())
        d.collectDrawList(s, frame);
    collectOverlays();
    offscreen->drawLayers({{&frame, d.winSize()}, {&overlay, pixels}});
    const std::string path = shotsDir + "/" + name;
    if (!engine::savePng(offscreen->readPixels(), path)) {
        engine::log("screenshot: cannot write %s", path.c_str());
        return false;
    }
    printEvent(common::JsonLine("screenshot").str("path", path));
    return true;
}

// --- what the director tells us -----------------------------------------------------------------------

void DesktopGame::Impl::sceneChanged(engine::Scene* scene) {
    trace(common::sceneLine(scene));
    const std::string name = common::sceneName(scene);
    plan.sceneChanged(name, engine::Director::instance().time());
    common::JsonLine line("scene");
    line.str("name", name).integer("frame", framesRun);
    // How the scene that just ended ran, for the timings.
    if (!currentScene.empty())
        line.str("left", currentScene).raw("leftStats", sceneMeter.stretchJson(framesRun));
    printEvent(line);
    currentScene = name;
    sceneMeter.restart(framesRun);
}

void DesktopGame::Impl::printReady() {
    readyPrinted = true;
    runMeter.restart(framesRun);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    printEvent(common::JsonLine("ready")
                   .str("title", window ? SDL_GetWindowTitle(window) : kWindowTitle)
                   .raw("window", pixelsJson())
                   .num("startupSeconds", seconds)
                   .str("renderer", rendererName()));
}

std::string DesktopGame::Impl::rendererName() const {
    if (!renderer)
        return "offscreen";
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer->sdl(), &info) != 0 || !info.name)
        return "unknown";
    return info.name;
}

void DesktopGame::Impl::printEvent(const common::JsonLine& line) {
    if (!options.printSceneEvents)
        return;
    std::fprintf(stdout, "%s\n", line.text(engine::Director::instance().time()).c_str());
    std::fflush(stdout);
}

// --- shutting down ------------------------------------------------------------------------------------

void DesktopGame::Impl::shutDown() {
    auto& d = engine::Director::instance();
    if (sdlStarted) {
        // The scene dies while the services still answer it; SDL goes last.
        d.setObserver(nullptr);
        d.setRenderer(nullptr);
        d.reset();
        bot.reset();
        platform::install({});
        d.setAudio(std::make_unique<engine::SilentAudioEngine>());
        d.setSettings(std::make_unique<engine::MemorySettingsStore>());
        engine::setLogSink(nullptr);
        recorder.reset();
        if (traceOut)
            std::fclose(traceOut);
        traceOut = nullptr;
        painter.clear();
        offscreen.reset();
        renderer.reset();
        if (window)
            SDL_DestroyWindow(window);
        window = nullptr;
        SDL_Quit();
        sdlStarted = false;
    }
}

} // namespace desktop
