// A session kept as files: --record writes it as a glimmoto-sim script while it is played,
// --trace writes what the game does as the headless host's trace, --replay plays a recording.
#include <SDL.h>
#include <cmath>
#include <fstream>

#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "game/bridge/native_callbacks.h"
#include "hosts/common/json_line.h"
#include "hosts/common/recorded_store.h"
#include "hosts/common/recording_store.h"
#include "hosts/common/script_words.h"
#include "hosts/common/trace_lines.h"
#include "hosts/desktop/desktop_session.h"

namespace desktop {
namespace {

// Goes to stderr because stdout may be carrying the JSON lines of --print-scene-events.
void say(const std::string& text) {
    std::fprintf(stderr, "glimmoto: %s\n", text.c_str());
}

} // namespace

// Must run before the window is made and the random numbers are seeded, because a replay changes
// both options. The replay is read first, so a script that cannot be used ends the run before a
// recording or trace file is opened.
int DesktopGame::Impl::openSessionFiles() {
    std::string why;
    if (!options.replayFile.empty()) {
        std::ifstream in(options.replayFile);
        if (!in) {
            say("cannot read the recorded session " + options.replayFile);
            return kExitBadSetup;
        }
        replay = common::ReplayScript::read(in, why);
        if (!replay) {
            say(options.replayFile + " cannot be replayed: " + why);
            return kExitBadSetup;
        }
        replaying = true;
        // The recorded size is kept twice: the options give the window its starting size, and
        // replayWindow holds the size the game is to see until the replay ends.
        if (replay->window) {
            replayWindow = replay->window;
            options.windowWidth = static_cast<int>(replay->window->width);
            options.windowHeight = static_cast<int>(replay->window->height);
        }
        // The recorded seed wins over --seed, since other random numbers would lead the game away
        // from the recorded touches. A script without a seed leaves the option as it was.
        if (replay->seed)
            options.seed = replay->seed;
    }
    if (!options.recordFile.empty()) {
        recorder = common::SessionRecorder::toFile(options.recordFile, why);
        if (!recorder) {
            say("cannot write the recording " + options.recordFile + " (" + why + ")");
            return kExitBadSetup;
        }
    }
    if (!options.traceFile.empty()) {
        traceOut = common::openOwnFile(options.traceFile, why);
        if (!traceOut) {
            say("cannot write the trace " + options.traceFile + " (" + why + ")");
            return kExitBadSetup;
        }
    }
    return kExitOk;
}

// Does nothing without --trace, so callers such as the director callbacks below need no test of
// their own.
void DesktopGame::Impl::trace(const common::JsonLine& line) {
    if (!traceOut)
        return;
    const std::string text = line.text(common::traceTime()) + "\n";
    std::fwrite(text.data(), 1, text.size(), traceOut);
    std::fflush(traceOut); // a crash keeps what came before it
}

// The function holds this, so whatever keeps it must not outlive the Impl.
std::function<void(const common::JsonLine&)> DesktopGame::Impl::tracer() {
    return [this](const common::JsonLine& line) { trace(line); };
}

// Builds the wrappers from the inside out: an ad call from the game meets the trace first, then
// the recorder, then the replay's or the host's own kit. The result holds bare pointers to objects
// the Impl owns, so these must stay alive while the game uses its services.
platform::Services DesktopGame::Impl::sessionServices(std::uint32_t seed) {
    platform::Services services{ads.get(), analytics.get(), &host, &handoff};
    if (replaying)
        services.ads = &replayAds;
    if (recorder) {
        recordedAds = std::make_unique<common::RecordedAdKit>(*services.ads, *recorder);
        services.ads = recordedAds.get();
        // The script opens with the seed and window size, so the director must know its size
        // before this is called.
        recorder->begin(seed, engine::Director::instance().windowSizeInPixels());
    }
    if (!traceOut)
        return services;
    tracedAds = std::make_unique<common::TracedAdKit>(*services.ads, tracer());
    tracedAnalytics = std::make_unique<common::RecordingAnalytics>(tracer(), services.analytics);
    tracedApp = std::make_unique<common::RecordingAppServices>(tracer(), &handoff);
    services.ads = tracedAds.get();
    services.analytics = tracedAnalytics.get();
    services.app = tracedApp.get();
    // Host calls need no wrapper: the table tells this observer about them, and the game keeps the
    // same table.
    host.setCallObserver([this](const std::string& cls, const std::string& method, const std::string& sig,
                                const std::vector<platform::HostArg>& args) {
        trace(common::hostCallLine(cls, method, sig, args));
    });
    return services;
}

std::unique_ptr<engine::SettingsStore>
DesktopGame::Impl::sessionStore(std::unique_ptr<engine::SettingsStore> settings) {
    if (replaying) {
        // The bare pointer is taken before the wrapping below and stays good afterwards, because
        // moving a unique_ptr passes on ownership without moving the store. It must be set before
        // the setup steps run, as replayStep refuses `store has` lines without it. Running them on
        // the unwrapped store keeps them out of the trace and the recording.
        replayStore = settings.get();
        for (const common::ReplayStep& step : replay->setup)
            replayStep(step);
    }
    if (traceOut)
        settings = std::make_unique<common::RecordingStore>(std::move(settings), tracer());
    // Here the recorder is the outer layer and the trace the inner one, the reverse of the ads.
    if (recorder)
        settings = std::make_unique<common::RecordedStore>(std::move(settings), *recorder);
    return settings;
}

// The recorder brackets mainLoop() alone, so it can tell what happens within a frame from what the
// host does between frames.
void DesktopGame::Impl::runFrame() {
    if (recorder)
        recorder->frameBegins();
    engine::Director::instance().mainLoop();
    if (recorder)
        recorder->frameEnded();
}

// --- what the director tells us, for the trace and the recording -------------------------------------

void DesktopGame::Impl::directorOp(const std::string& op) {
    trace(common::directorLine(op));
}

void DesktopGame::Impl::fileWritten(const std::string& relativePath, std::uintmax_t bytes) {
    trace(common::fileLine(relativePath, bytes));
}

void DesktopGame::Impl::fileFailed(const std::string& relativePath, const std::string& why) {
    trace(common::fileFailedLine(relativePath, why));
}

// Hooked to the director's queue rather than to the mouse, so the recording holds positions as the
// game receives them, in window pixels.
void DesktopGame::Impl::touchQueued(engine::TouchPhase phase, int id, engine::Vec2 windowPixels) {
    if (recorder)
        recorder->touch(phase, id, windowPixels);
}

void DesktopGame::Impl::keyQueued(engine::KeyCode key, bool pressed) {
    if (recorder)
        recorder->key(key, pressed);
}

// --- playing a recording ---------------------------------------------------------------------------

void DesktopGame::Impl::replayBeforeFrame() {
    // Runs every step that is due, in script order: with steps at frames 5, 5 and 9 and the count
    // at 5, the first two run and the third waits. The <= also catches up on steps whose frame has
    // already passed. Steps must be sorted by frame, because one that is not due holds back those
    // behind it.
    const std::uint64_t now = engine::Director::instance().frameCount();
    while (replaying && replayNext < replay->steps.size() && replay->steps[replayNext].frame <= now)
        replayStep(replay->steps[replayNext++]);
    // Running out of steps is not enough: if the last touch is at frame 40 of a 100-frame
    // recording, the replay lasts until frame 100.
    if (replaying && replayNext == replay->steps.size() && now >= replay->frames) {
        // Over: the window is the player's again.
        replaying = false;
        replayWindow.reset();
        // The game may have been seeing the recorded size, so it is given the window's real one
        // again.
        engine::Director::instance().setWindowSizeInPixels(pixels);
        engine::log("replay: the recorded session is over; the mouse is yours");
        printEvent(common::JsonLine("replayed").integer("frames", static_cast<long long>(now)));
    }
}

// Carries out one script line, which must have at least one word. A line that cannot be carried
// out sets why, is logged with its line number and does not stop the replay. The word counts are
// part of each match, so "down 1 20", lacking a y, ends in the last branch.
void DesktopGame::Impl::replayStep(const common::ReplayStep& step) {
    auto& d = engine::Director::instance();
    const std::vector<std::string>& w = step.words;
    const std::string& cmd = w[0];
    std::string why;
    if ((cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel") && w.size() == 4) {
        // "down 0 512 384" queues Began for finger 0 at x 512, y 384.
        auto id = common::parseInt32(w[1]);
        auto x = common::parseNumber(w[2]);
        auto y = common::parseNumber(w[3]);
        if (!id || !x || !y) {
            why = "not a touch";
        } else {
            const engine::TouchPhase phase = cmd == "down"   ? engine::TouchPhase::Began
                                             : cmd == "move" ? engine::TouchPhase::Moved
                                             : cmd == "up"   ? engine::TouchPhase::Ended
                                                             : engine::TouchPhase::Cancelled;
            d.queueTouch(phase, *id, {static_cast<float>(*x), static_cast<float>(*y)});
        }
    } else if (cmd == "key" && w.size() == 2 && w[1] == "back") {
        // One "key back" line stands for a whole press, so the release is queued right behind it.
        d.queueKey(engine::KeyCode::Back, true);
        d.queueKey(engine::KeyCode::Back, false);
    } else if (cmd == "alert" && (w.size() == 2 || w.size() == 3)) {
        // Takes the form the dialogs callback records, the code and then the id. Without an id the
        // newest dialog is answered. A code that does not parse leaves the dialogs alone.
        auto code = common::parseInt32(w[1]);
        const bool answered =
            code && (w.size() == 3 ? dialogs.dismiss(w[2], *code) : dialogs.dismissNewest(*code));
        if (!answered)
            why = "no such open dialog";
    } else if (cmd == "background" && w.size() == 1) {
        enterBackground();
    } else if (cmd == "foreground" && w.size() == 1) {
        enterForeground();
    } else if (cmd == "window" && w.size() == 2) {
        replayWindow = common::parseWindowSize(w[1]);
        if (replayWindow)
            d.setWindowSizeInPixels(*replayWindow);
        else
            why = "not a window size";
    } else if (cmd == "ad") {
        why = common::runAdLine(replayAds, step.line, w);
    } else if (cmd == "store" && w.size() >= 2 && w[1] == "has" && replayStore) {
        // Only the "has" form is replayed, and only once sessionStore() has set the store to fill.
        why = common::runStoreSet(*replayStore, step.line, w);
    } else {
        why = "the window does not replay this line";
    }
    if (!why.empty())
        engine::log("replay: line %d '%s': %s", step.lineNumber, step.line.c_str(), why.c_str());
}

} // namespace desktop
