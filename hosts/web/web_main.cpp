// glimmoto in a web page: the desktop game's window, input, overlays and ad kit, with the
// canvas as its window, the preloaded asset pack and a data folder kept in the browser.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <emscripten.h>
#include <optional>

#include "hosts/desktop/desktop_game.h"
#include "hosts/desktop/desktop_options.h"
#include "hosts/desktop/frame_pacer.h"
#include "hosts/web/synced_settings_store.h"

namespace {

// Where the page puts things (see page/storage.js).
constexpr const char* kAssetsDir = "/assets";
constexpr const char* kDataDir = "/data";

// Copies the data folder into IndexedDB; the page queues a copy asked for while one runs.
void syncDataFolder() {
    EM_ASM({
        if (Module.glimmotoSyncData)
            Module.glimmotoSyncData();
    });
}

// Where "?record" and "?trace" write, in the page's memory (page/address.js reads them back).
constexpr const char* kRecordFile = "/tmp/glimmoto-session.sim";
constexpr const char* kTraceFile = "/tmp/glimmoto-trace.jsonl";

// A switch in the page's address (page/address.js).
bool addressHas(const char* name) {
    return EM_ASM_INT({ return Module.glimmotoAddressHas(UTF8ToString($0)) ? 1 : 0; }, name) != 0;
}

// "?seed=N": the game's random seed, so that a run in the page can be repeated.
std::optional<std::uint32_t> addressSeed() {
    const double seed = EM_ASM_DOUBLE({ return Module.glimmotoAddressSeed(); });
    if (seed < 0)
        return std::nullopt;
    return std::uint32_t(seed);
}

// The run lives as long as the page: main() hands the loop to the browser and returns.
struct WebRun {
    WebRun(desktop::DesktopOptions options, std::chrono::steady_clock::time_point started)
        : game(std::move(options), started) {}
    desktop::DesktopGame game;
    desktop::FramePacer pacer{1.0 / 60.0, [] { return emscripten_get_now() / 1000.0; }, [](double) {}};
};
WebRun* run = nullptr;

void ended(int status) {
    syncDataFolder();
    EM_ASM(
        {
            if (Module.glimmotoEnded)
                Module.glimmotoEnded($0);
        },
        status);
}

// Called at the screen's refresh; the game runs its sixty frames a second, whatever the screen's rate.
void frame() {
    if (!run->pacer.due())
        return;
    if (run->game.step())
        return;
    emscripten_cancel_main_loop();
    ended(run->game.finish());
}

} // namespace

int main() {
    const auto started = std::chrono::steady_clock::now();
    // SDL looks for no display here; the canvas is the window.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);

    desktop::DesktopOptions options;
    options.assetsDir = kAssetsDir;
    options.dataDir = kDataDir;
    // The window starts at the page's size and follows it (the game keeps its shape inside).
    options.windowWidth = EM_ASM_INT({ return Math.max(1, window.innerWidth | 0); });
    options.windowHeight = EM_ASM_INT({ return Math.max(1, window.innerHeight | 0); });
    // The canvas has the screen's own pixels, up to the page's cap (page/pixel_ratio.js).
    options.highDensity = true;
    // "?events": the game's event lines (scenes, dialogs) go to the console. "?autoplay": the bot
    // plays the tour, then the mouse takes over. "?pretend-ads": pretend ads to try the game's ad
    // paths (with the bot they close themselves); without it no ad is ever shown.
    options.printSceneEvents = addressHas("events");
    options.autoplay = addressHas("autoplay");
    options.pretendAds = addressHas("pretend-ads");
    options.seed = addressSeed();
    // "?record": the session is written as it is played; the page's button and
    // Module.glimmotoReplay() hand its text over. "?trace": what the game does, for the page's test.
    if (addressHas("record"))
        options.recordFile = kRecordFile;
    if (addressHas("trace"))
        options.traceFile = kTraceFile;
    options.wrapSettings =
        [](std::unique_ptr<engine::SettingsStore> inner) -> std::unique_ptr<engine::SettingsStore> {
        return std::make_unique<web::SyncedSettingsStore>(std::move(inner), syncDataFolder);
    };

    run = new WebRun(std::move(options), started);
    if (const int failed = run->game.start(); failed != desktop::kExitOk) {
        ended(failed);
        return failed;
    }
    // The browser's refresh drives the loop (no frame rate of ours: it would pace by timers).
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
