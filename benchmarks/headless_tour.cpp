// The autoplay tour, headless, timed frame by frame: how many times faster than real time it
// plays, and the worst frames of each scene in CPU time (this thread's clock, so other programs
// on the machine do not count). With --draw an off-screen software renderer draws every frame, as
// screenshots would.
//
//   bench_headless_tour [--assets DIR] [--seed N] [--draw]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "hosts/common/autoplay.h"
#include "hosts/headless/headless_game.h"

namespace {

// Plays the game with a bot and no window, and measures the CPU time of every frame on the calling
// thread. After launch, main steps one frame at a time between two clock readings and books the
// result under the scene that is running afterwards. The frame in which the running scene changes
// counts as that scene's creation and is kept apart from its play frames. A table with one row per
// visit follows, and the exit status tells whether the bot failed.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// One visit to a scene. The creation frame is not in ms, so a scene that lasted a single frame has
// an empty list.
struct SceneFrames {
    std::vector<double> ms;
    double creationMs = 0; // the frame that built the scene
};

} // namespace

int main(int argc, char** argv) {
    headless::HeadlessGame::Options options;
    options.assetsDir = GLIMMOTO_TEST_ASSETS;
    bool draw = false;
    for (int i = 1; i < argc; ++i) {
        // An option that takes a value matches only if another argument follows; a trailing --seed
        // ends in the usage text and status 2.
        if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) {
            options.assetsDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            options.seed = std::uint32_t(std::stoul(argv[++i]));
        } else if (!std::strcmp(argv[i], "--draw")) {
            draw = true;
        } else {
            std::fprintf(stderr, "usage: bench_headless_tour [--assets DIR] [--seed N] [--draw]\n");
            return 2;
        }
    }
    options.traceSink = [](const std::string&) {};

    // Taken before the game is constructed, so the launch figure covers construction as well as
    // launch().
    const double start = threadSeconds();
    headless::HeadlessGame game(options);
    // The bot sees alerts only through these two callbacks. They refer to game, which is declared
    // first and therefore outlives the bot.
    AutoplayBot bot({[&] { return !game.openAlerts().empty(); }, [&](int code) { game.answerAlert(code); }});
    engine::Director& director = engine::Director::instance();
    std::unique_ptr<engine::SdlRenderer> renderer;
    if (draw) {
        renderer = engine::SdlRenderer::offscreen(1024, 768);
        director.setRenderer(renderer.get());
    }
    game.launch();
    const double launched = threadSeconds();

    // A list and not a map by name: a scene visited twice gets two rows.
    std::vector<std::pair<std::string, SceneFrames>> scenes; // in visiting order
    const engine::Scene* last = nullptr;
    long frames = 0;
    // 72,000 frames, or 20 minutes at 60 frames a second, after which the tour stops even if the
    // bot would go on.
    constexpr long kMaxFrames = 20L * 60L * 60L;
    while (frames < kMaxFrames && bot.beforeFrame()) {
        // The bot acts in the loop condition, before this reading, so its own work is left out of
        // the frame times but is part of the total.
        const double before = threadSeconds();
        game.frames(1);
        const double ms = (threadSeconds() - before) * 1e3;
        ++frames;
        const engine::Scene* now = director.runningScene();
        // The empty check opens a first entry even when no scene is running yet and both pointers
        // are null; back() below needs one.
        if (now != last || scenes.empty()) {
            last = now;
            scenes.push_back(
                {now && !now->children().empty() ? now->children().front()->className() : "?", {}});
            scenes.back().second.creationMs = ms;
        } else {
            scenes.back().second.ms.push_back(ms);
        }
    }
    const double cpu = threadSeconds() - start;
    const double gameSeconds = double(frames) / 60.0;
    // Detached here because the renderer is destroyed when main returns, while the Director is a
    // shared instance.
    director.setRenderer(nullptr);

    std::printf("tour: %ld frames, %.1f s of play, %.3f s CPU (launch %.3f s): %.0f times real time%s\n",
                frames, gameSeconds, cpu, launched - start, gameSeconds / cpu,
                bot.failed() ? " (FAILED)" : "");
    std::printf("%-16s %7s %10s %10s %10s %10s\n", "scene", "frames", "creation", "worst", "p99", "mean");
    double worstPlay = 0, worstCreation = 0;
    for (auto& [name, f] : scenes) {
        std::vector<double> sorted = f.ms;
        std::sort(sorted.begin(), sorted.end());
        double mean = 0;
        for (double m : sorted) {
            mean += m;
        }
        mean = sorted.empty() ? 0 : mean / double(sorted.size());
        const double worst = sorted.empty() ? 0 : sorted.back();
        // The index is rounded down: with 200 play frames, 199 * 0.99 = 197.01 picks entry 197,
        // the third slowest.
        const double p99 = sorted.empty() ? 0 : sorted[std::size_t(double(sorted.size() - 1) * 0.99)];
        worstPlay = std::max(worstPlay, worst);
        worstCreation = std::max(worstCreation, f.creationMs);
        // The added 1 is the creation frame, which the other play figures leave out.
        std::printf("%-16s %7zu %8.2fms %8.2fms %8.2fms %8.3fms\n", name.c_str(), sorted.size() + 1,
                    f.creationMs, worst, p99, mean);
    }
    std::printf("worst frame: %.2f ms during play, %.2f ms creating a scene\n", worstPlay, worstCreation);
    return bot.failed() ? 1 : 0;
}
