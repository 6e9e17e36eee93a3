/*
 * Runs the game in-process without a window, for a caller that sends touches, keys and dialog
 * answers and steps the frames itself. The constructor installs recording services in the director
 * and the platform layer, launch starts the game, and the frame calls drive the director's main
 * loop. What the services, the director and the log report becomes JSON lines in one trace, kept
 * in memory or handed to a sink. The director and the platform services are shared by the process,
 * so installing resets them first and the destructor puts neutral ones back.
 */
#include "hosts/headless/headless_game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/node/layer.h"
#include "engine/node/scene.h"
#include "engine/node/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/settings/sqlite_settings_store.h"
#include "engine/texture/png_file.h"
#include "engine/ui/label.h"
#include "game/bridge/native_callbacks.h"
#include "hosts/common/node_dump.h"
#include "hosts/common/recording_analytics.h"
#include "hosts/common/recording_app_services.h"
#include "hosts/common/recording_store.h"
#include "hosts/common/trace_lines.h"
#include "hosts/common/traced_ad_kit.h"

namespace fs = std::filesystem;

namespace headless {

// The services and trace lines every host that keeps a trace shares.
using common::JsonLine;
using common::RecordingAnalytics;
using common::RecordingAppServices;
using common::RecordingAudio;
using common::RecordingStore;
using common::ScriptedAdKit;
using common::TracedAdKit;

namespace {

// A missing argument reads as empty text, so a short argument list is never indexed past its end.
std::string argString(const std::vector<platform::HostArg>& args, std::size_t i) {
    return i < args.size() ? common::hostArgText(args[i]) : std::string();
}

std::string makeTempDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "glimmoto-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer itself, so on success the pattern holds the path
    // of the new folder. An empty result means that none could be made.
    if (::mkdtemp(pattern.data()))
        return pattern;
    return {};
}

} // namespace

// Holds the services and the state behind the public calls, and observes the director itself. The
// services keep pointers or callbacks into this object, so it must stay at one address and
// uninstallAll must run before it is destroyed.
struct HeadlessGame::Impl : engine::DirectorObserver {
    Options options;
    std::string dataDir;
    bool ownsDataDir = false;
    std::vector<TraceEvent> trace;
    ScriptedAdKit ads;
    // Must be declared after the kit it is built from, since members are initialised in the order
    // of declaration.
    TracedAdKit tracedAds{ads, tracer()};
    RecordingAnalytics analytics{tracer()};
    RecordingAppServices app{tracer()};
    common::HostMethodTable host;
    RecordingAudio* audio = nullptr; // owned by the director
    RecordingStore* store = nullptr; // owned by the director
    std::vector<OpenAlert> alerts;
    int nextAlertId = 1;
    bool closed = false;
    // Ids of the fingers now down. A touch call that does not fit this list is refused, so the
    // game gets no second Began and no stray move or end.
    std::vector<int> liveTouches;

    // What each recording service calls to add its line to the trace.
    std::function<void(const JsonLine&)> tracer() {
        // Captures this object, so a copy of the callback must not be called after it is gone.
        return [this](const JsonLine& l) { record(l); };
    }
    void record(const JsonLine& line) {
        std::string text = line.text(common::traceTime());
        // With a sink the lines go there alone and the stored trace stays empty, so trace() and
        // events() then find nothing.
        if (options.traceSink)
            options.traceSink(text);
        else
            trace.emplace_back(std::move(text));
    }

    // --- director observer -----------------------------------------------------------------
    void directorOp(const std::string& op) override { record(common::directorLine(op)); }
    void sceneChanged(engine::Scene* scene) override { record(common::sceneLine(scene)); }
    void fileWritten(const std::string& relativePath, std::uintmax_t bytes) override {
        record(common::fileLine(relativePath, bytes));
    }
    void fileFailed(const std::string& relativePath, const std::string& why) override {
        record(common::fileFailedLine(relativePath, why));
    }

    // --- set-up ------------------------------------------------------------------------------
    void prepareDataDir() {
        dataDir = options.dataDir;
        if (dataDir.empty()) {
            dataDir = makeTempDir();
            // Only a temporary folder made here is owned, and so deleted at the end; a folder
            // given by the caller is left in place. If none could be made, the path stays empty
            // and the settings are kept in memory.
            ownsDataDir = !dataDir.empty();
        } else {
            std::error_code ec;
            fs::create_directories(dataDir, ec);
        }
    }

    void installStore() {
        std::unique_ptr<engine::SettingsStore> inner;
        if (!dataDir.empty())
            inner = engine::SqliteSettingsStore::open(engine::settingsPath(dataDir));
        if (!inner) {
            engine::log("settings: no store in '%s'; keeping settings in memory", dataDir.c_str());
            inner = std::make_unique<engine::MemorySettingsStore>();
        }
        auto recorder = std::make_unique<RecordingStore>(std::move(inner), tracer());
        // The plain pointer is taken before ownership moves to the director; it is valid until
        // uninstallAll puts another store in place.
        store = recorder.get();
        engine::Director::instance().setSettings(std::move(recorder));
    }

    void installHostMethods() {
        const std::string activity = native::activityClassPath();
        const std::string alert = native::alertClassPath();
        host.setCallObserver([this](const std::string& cls, const std::string& method, const std::string& sig,
                                    const std::vector<platform::HostArg>& args) {
            record(common::hostCallLine(cls, method, sig, args));
        });
        host.add(activity, "GameClose", "()V", [this](const auto&) {
            // Only notes the request: nothing stops by itself, and the caller has to look at
            // closed().
            closed = true;
            return std::optional<std::string>{""};
        });
        host.add(activity, "callShare", "(Ljava/lang/String;)V",
                 [](const auto&) { return std::optional<std::string>{""}; });
        host.add(
            alert, "showNativeAlert",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
            "Ljava/lang/String;",
            [this](const std::vector<platform::HostArg>& args) {
                return std::optional<std::string>{showAlert(args)};
            });
    }

    // Opens a dialog without waiting for its answer. The id comes from a counter, "1" for the
    // first, and goes back to the game, which gets it again from answerAlert when the dialog is
    // dismissed.
    std::string showAlert(const std::vector<platform::HostArg>& args) {
        OpenAlert a{std::to_string(nextAlertId++),
                    argString(args, 0),
                    argString(args, 1),
                    argString(args, 2),
                    argString(args, 3),
                    argString(args, 4)};
        alerts.push_back(a);
        record(common::alertLine(a.id, args));
        return a.id;
    }

    void installAll() {
        auto& d = engine::Director::instance();
        d.reset();
        // Whatever an earlier run in this process left behind, this one starts as a fresh process.
        native::resetProcessState();
        d.setRenderer(nullptr);
        d.setWindowSizeInPixels(options.window);
        d.filePaths().setAssetRoots({options.assetsDir});
        d.filePaths().setWritableDirectory(dataDir);
        engine::seedRandom(options.seed);
        // Set before the store is opened, so that the message about falling back to memory
        // settings also lands in the trace.
        engine::setLogSink([this](engine::LogChannel channel, std::string_view tag, std::string_view text) {
            record(common::logLine(channel, tag, text));
        });
        auto recorder = std::make_unique<RecordingAudio>(tracer());
        audio = recorder.get();
        d.setAudio(std::move(recorder));
        installStore();
        installHostMethods();
        // The platform layer gets pointers to members of this object and does not own them;
        // uninstallAll has to clear them.
        platform::install({&tracedAds, &analytics, &host, &app});
        // The observer goes in last, so the set-up steps above are not reported to it.
        d.setObserver(this);
    }

    void uninstallAll() {
        auto& d = engine::Director::instance();
        // Detached before the reset, so that tearing down the scene adds no director lines to the
        // trace.
        d.setObserver(nullptr);
        d.reset(); // the scene dies while our services still answer it
        d.setRenderer(nullptr);
        native::resetProcessState();
        platform::install({});
        // Replacing the audio and the settings destroys the recorders, after which the audio and
        // store pointers kept here are dangling. That is acceptable only because the destructor is
        // the sole caller.
        d.setAudio(std::make_unique<engine::SilentAudioEngine>());
        d.setSettings(std::make_unique<engine::MemorySettingsStore>());
        engine::setLogSink(nullptr);
        // Comes last, once the director has let go of the store that was opened on this folder.
        if (ownsDataDir) {
            std::error_code ec;
            fs::remove_all(dataDir, ec);
        }
    }

    bool isLive(int id) const {
        return std::find(liveTouches.begin(), liveTouches.end(), id) != liveTouches.end();
    }
    // Queues a touch's last phase; an id that is not down is refused.
    bool endTouch(int id, engine::TouchPhase phase, engine::Vec2 pixels) {
        if (!isLive(id))
            return false;
        // Frees the id, so the same number can go down again as a new touch.
        std::erase(liveTouches, id);
        engine::Director::instance().queueTouch(phase, id, pixels);
        return true;
    }
};

HeadlessGame::HeadlessGame() : HeadlessGame(Options{}) {}

HeadlessGame::HeadlessGame(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    // The data folder must be settled first: installing passes its path to the director and opens
    // the settings on it.
    impl_->prepareDataDir();
    impl_->installAll();
}

HeadlessGame::~HeadlessGame() {
    impl_->uninstallAll();
}

// Separate from the constructor, which installs the services but does not start the game, so ads
// and host methods can be prepared in between.
bool HeadlessGame::launch() {
    native::startup();
    return native::didFinishLaunching();
}

void HeadlessGame::frames(int count) {
    auto& d = engine::Director::instance();
    for (int i = 0; i < count; ++i)
        d.mainLoop();
}

void HeadlessGame::advance(double seconds) {
    double interval = engine::Director::instance().animationInterval();
    // The negated comparisons also turn away NaN, and an infinite time would have no frame count
    // to round to.
    if (!(seconds > 0) || !std::isfinite(seconds) || !(interval > 0))
        return;
    // Rounds to whole frames: at an interval of 1/60, 0.5 seconds are 30 frames, and anything
    // under half a frame runs none.
    frames(static_cast<int>(std::llround(seconds / interval)));
}

bool HeadlessGame::touchDown(int id, engine::Vec2 pixels) {
    if (impl_->isLive(id))
        return false;
    impl_->liveTouches.push_back(id);
    engine::Director::instance().queueTouch(engine::TouchPhase::Began, id, pixels);
    return true;
}

bool HeadlessGame::touchMove(int id, engine::Vec2 pixels) {
    if (!impl_->isLive(id))
        return false;
    engine::Director::instance().queueTouch(engine::TouchPhase::Moved, id, pixels);
    return true;
}

bool HeadlessGame::touchUp(int id, engine::Vec2 pixels) {
    return impl_->endTouch(id, engine::TouchPhase::Ended, pixels);
}

bool HeadlessGame::touchCancel(int id, engine::Vec2 pixels) {
    return impl_->endTouch(id, engine::TouchPhase::Cancelled, pixels);
}

bool HeadlessGame::tap(engine::Vec2 pixels, int id) {
    if (!touchDown(id, pixels))
        return false;
    // A frame runs between press and release, so the game handles them in separate frames; the
    // second one delivers the release before returning.
    frames(1);
    touchUp(id, pixels);
    frames(1);
    return true;
}

bool HeadlessGame::tap(const engine::Node* node, int id) {
    if (!node)
        return false;
    engine::Rect box = node->worldBoundingBox();
    // The box is in design points while touches are queued in window pixels, hence the conversion.
    return tap(designToWindow({box.midX(), box.midY()}), id);
}

bool HeadlessGame::drag(engine::Vec2 from, engine::Vec2 to, int steps, double secondsPerStep, int id) {
    if (!touchDown(id, from))
        return false;
    frames(1);
    // At least one step, as the loop divides by this number and zero would skip the movement
    // altogether.
    steps = std::max(steps, 1);
    double interval = engine::Director::instance().animationInterval();
    // At an interval of 1/60, 0.05 seconds a step makes 3 frames. The minimum of one gives each
    // move a frame of its own even when the step time is 0.
    int framesPerStep =
        interval > 0 ? std::max(1, static_cast<int>(std::llround(secondsPerStep / interval))) : 1;
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last fraction exactly 1: four steps from x 0 to 100 go to 25,
        // 50, 75 and 100, so the finger is at its goal before it lifts.
        float f = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(id, from + (to - from) * f);
        frames(framesPerStep);
    }
    touchUp(id, to);
    frames(1);
    return true;
}

void HeadlessGame::backKey() {
    // Queues press and release together and runs no frame; the caller has to step the loop for the
    // game to see them.
    auto& d = engine::Director::instance();
    d.queueKey(engine::KeyCode::Back, true);
    d.queueKey(engine::KeyCode::Back, false);
}

void HeadlessGame::background() {
    native::didEnterBackground();
}
void HeadlessGame::foreground() {
    native::willEnterForeground();
}

void HeadlessGame::reseed(std::uint32_t seed) {
    engine::seedRandom(seed);
}

void HeadlessGame::resizeWindow(engine::Size pixels) {
    engine::Director::instance().setWindowSizeInPixels(pixels);
}

engine::Vec2 HeadlessGame::designToWindow(engine::Vec2 design) const {
    auto& d = engine::Director::instance();
    engine::Size px = d.windowSizeInPixels();
    engine::Size ds = d.winSize();
    // Without a usable design size there is nothing to divide by, so the point is returned
    // unchanged.
    if (ds.width <= 0 || ds.height <= 0)
        return design;
    // Each axis scales on its own: with a design 1024 wide in a window of 2048 pixels, x 100
    // becomes 200.
    return {design.x * px.width / ds.width, design.y * px.height / ds.height};
}

bool HeadlessGame::answerAlert(int code, std::optional<std::string> id) {
    auto& alerts = impl_->alerts;
    if (alerts.empty())
        return false;
    // Without an id the newest dialog is answered, since showAlert appends at the end.
    auto it = alerts.end() - 1;
    if (id) {
        it = std::find_if(alerts.begin(), alerts.end(), [&](const OpenAlert& a) { return a.id == *id; });
        if (it == alerts.end())
            return false;
    }
    // Copied out because the erase below invalidates the iterator and destroys the entry holding
    // the id.
    std::string alertId = it->id;
    alerts.erase(it); // before the callback: it may open the next dialog
    native::alertDidDismiss(alertId, code);
    return true;
}

const std::vector<OpenAlert>& HeadlessGame::openAlerts() const {
    return impl_->alerts;
}
bool HeadlessGame::closed() const {
    return impl_->closed;
}

void HeadlessGame::scaleMyView(float ratio) {
    native::callScaleMyView(ratio);
}
void HeadlessGame::checkFullScreenAdStatus() {
    native::callCheckFullScreenAdStatus();
}
void HeadlessGame::setAppType() {
    native::callSetAppType();
}
void HeadlessGame::setRewardedVideoClosed(bool closed) {
    native::callSetRewardedVideoClosed(closed);
}
void HeadlessGame::setRewardedVideoCompleted(bool completed) {
    native::callSetRewardedVideoCompleted(completed);
}
void HeadlessGame::backOnKeyBack() {
    native::callBackOnKeyBack();
}

ScriptedAdKit& HeadlessGame::ads() {
    return impl_->ads;
}
platform::AdKit& HeadlessGame::tracedAds() {
    return impl_->tracedAds;
}
RecordingAudio& HeadlessGame::audio() {
    return *impl_->audio;
}
engine::SettingsStore& HeadlessGame::store() {
    return *impl_->store;
}
// Reaches the store inside the recorder, so a check made by the caller adds no lines of its own to
// the trace.
engine::SettingsStore& HeadlessGame::untracedStore() {
    return impl_->store->inner();
}
common::HostMethodTable& HeadlessGame::host() {
    return impl_->host;
}
const std::string& HeadlessGame::dataDir() const {
    return impl_->dataDir;
}

engine::Scene* HeadlessGame::scene() const {
    return engine::Director::instance().runningScene();
}

// Walks the running scene depth first with its own stack, listing a parent before its children;
// without a scene the result is empty. The pointers are not owned and last only as long as their
// nodes, so search again after running frames.
std::vector<engine::Node*> HeadlessGame::findAll(const std::function<bool(engine::Node*)>& match) const {
    std::vector<engine::Node*> found;
    std::vector<engine::Node*> stack;
    if (engine::Node* root = scene())
        stack.push_back(root);
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (match(node))
            found.push_back(node);
        const auto& kids = node->children();
        // Pushed in reverse because the stack gives back the last one first; the children are then
        // visited in their own order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(*it);
    }
    return found;
}

std::vector<engine::Node*> HeadlessGame::findByPicture(const std::string& file) const {
    return findAll([&](engine::Node* n) {
        // The first type that fits decides: a label is compared by its font file and goes no
        // further, even if it would also pass as a sprite.
        if (auto* label = dynamic_cast<engine::Label*>(n))
            return label->fontFile() == file;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(n))
            return sprite->pictureFile() == file;
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(n))
            return ps->plistFile() == file;
        return false;
    });
}

std::vector<engine::Node*> HeadlessGame::findByClass(const std::string& className) const {
    return findAll([&](engine::Node* n) { return n->className() == className; });
}

std::string HeadlessGame::dumpJson(const engine::Node* node) const {
    // A null node stands for the whole running scene.
    return common::dumpNode(node ? node : scene());
}

bool HeadlessGame::screenshot(const std::string& path) {
    auto& d = engine::Director::instance();
    engine::Size px = d.windowSizeInPixels();
    // A renderer is made for this one picture, at the window's size, because the director itself
    // runs without one here.
    auto renderer = engine::SdlRenderer::offscreen(static_cast<int>(px.width), static_cast<int>(px.height));
    if (!renderer) {
        engine::log("screenshot: no off-screen renderer for %s", path.c_str());
        return false;
    }
    engine::DrawList list;
    // Without a scene the draw list stays empty, and a picture with nothing drawn on it is still
    // saved.
    if (engine::Scene* s = scene())
        d.collectDrawList(s, list);
    renderer->drawFrame(list, d.winSize());
    if (engine::hasControlCharacter(path)) {
        engine::log("screenshot: refused a name holding a control character");
        return false;
    }
    std::error_code ec;
    // Made absolute so that the climb through the parents below ends at the root, also for a bare
    // file name.
    const fs::path target = fs::absolute(path, ec);
    // Folders made for this picture go again if it cannot be written; only those it made.
    std::vector<fs::path> missing;
    // Climbs until a folder exists, collecting the deepest first: for /a/b/c/x.png with only /a
    // present it gathers c, then b.
    for (fs::path p = target.parent_path();
         !p.empty() && p != p.root_path() && fs::symlink_status(p, ec).type() == fs::file_type::not_found;
         p = p.parent_path())
        missing.push_back(p);
    std::vector<fs::path> made;
    // Goes through the list backwards, as b must exist before c can be made. It stops at the first
    // failure, so the second list holds only folders really created here; the save then fails and
    // cleans up.
    for (auto it = missing.rbegin(); it != missing.rend() && fs::create_directory(*it, ec); ++it)
        made.push_back(*it);
    std::string why;
    if (!engine::savePng(renderer->readPixels(), target.string(), why)) {
        engine::log("screenshot: could not write %s (%s)", path.c_str(), why.c_str());
        // Deepest first, since remove takes only an empty folder; one that has gained other
        // contents meanwhile stays.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            fs::remove(*it, ec);
        return false;
    }
    // Files inside the writable dir are traced like the game's own files.
    fs::path base = fs::weakly_canonical(impl_->dataDir, ec);
    fs::path file = fs::weakly_canonical(target, ec);
    fs::path rel = file.lexically_relative(base);
    // A relative path that starts with ".." leads out of the data folder. With the folder at /d,
    // /d/shots/a.png is traced as shots/a.png, while /e/a.png becomes ../e/a.png and is not
    // traced.
    if (!impl_->dataDir.empty() && !rel.empty() && *rel.begin() != "..")
        impl_->fileWritten(rel.generic_string(), fs::file_size(file, ec));
    return true;
}

const std::vector<TraceEvent>& HeadlessGame::trace() const {
    return impl_->trace;
}

// Returns copies, which outlive clearTrace; trace() hands out the live list, which grows as frames
// run.
std::vector<TraceEvent> HeadlessGame::events(std::string_view ev) const {
    std::vector<TraceEvent> out;
    for (const auto& e : impl_->trace)
        if (e.ev() == ev)
            out.push_back(e);
    return out;
}

void HeadlessGame::clearTrace() {
    impl_->trace.clear();
}
void HeadlessGame::emit(const JsonLine& line) {
    // Takes the same path as the services' lines, so a caller's own marks get a time and keep
    // their place among them.
    impl_->record(line);
}

} // namespace headless
