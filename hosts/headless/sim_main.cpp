// glimmoto-sim: runs a script against the headless game and prints the trace as JSON Lines.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/common/autoplay.h"
#include "hosts/headless/headless_game.h"
#include "hosts/headless/script_runner.h"

namespace {

constexpr const char* kUsage = "usage: glimmoto-sim [--window WxH] [--seed N] [--data DIR] [--assets DIR]\n"
                               "                    [--screenshot-every S DIR] [--autoplay | SCRIPT | -]\n";

// A shotEvery of 0 means no timed pictures, and a script named "-" means standard input.
struct Args {
    headless::HeadlessGame::Options game;
    double shotEvery = 0;
    std::string shotDir;
    bool autoplay = false;
    std::string script;
};

// Accepts the word only when all of it is used. Unlike numbers in a script, a leading '+' is
// refused, and for an unsigned T so is a '-', so a seed of -1 is an error instead of wrapping
// round.
template <typename T> std::optional<T> number(std::string_view s) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || s.empty())
        return std::nullopt;
    return v;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a number. Each side must be 1 to 16384, and out is left alone on failure.
bool parseWindow(std::string_view s, engine::Size& out) {
    auto x = s.find('x');
    if (x == std::string_view::npos)
        return false;
    auto w = number<int>(s.substr(0, x));
    auto h = number<int>(s.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384)
        return false;
    out = {static_cast<float>(*w), static_cast<float>(*h)};
    return true;
}

// Fills args; prints the reason and returns false on bad options.
bool parseArgs(int argc, char** argv, Args& args) {
    auto fail = [](const std::string& why) {
        std::cerr << "glimmoto-sim: " << why << "\n" << kUsage;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Tells whether n more words follow. It has to be asked before i moves on, so that an
        // option at the end of the line is reported instead of reading past the arguments.
        auto value = [&](int n) { return i + n < argc; };
        if (a == "--window") {
            if (!value(1) || !parseWindow(argv[++i], args.game.window))
                return fail("--window wants WxH");
        } else if (a == "--seed") {
            auto n = value(1) ? number<std::uint32_t>(argv[++i]) : std::nullopt;
            if (!n)
                return fail("--seed wants a whole number");
            args.game.seed = *n;
        } else if (a == "--data") {
            if (!value(1))
                return fail("--data wants a directory");
            args.game.dataDir = argv[++i];
        } else if (a == "--assets") {
            if (!value(1))
                return fail("--assets wants a directory");
            args.game.assetsDir = argv[++i];
        } else if (a == "--screenshot-every") {
            // Asks for both words at once, which is why the folder can be taken below without
            // another check. Writing !(*s > 0) also refuses NaN.
            auto s = value(2) ? number<double>(argv[++i]) : std::nullopt;
            if (!s || !(*s > 0) || !std::isfinite(*s))
                return fail("--screenshot-every wants S DIR with S > 0");
            args.shotEvery = *s;
            args.shotDir = argv[++i];
        } else if (a == "--autoplay") {
            args.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if ((a.size() > 1 && a[0] == '-') && a != "-") {
            return fail("unknown option " + std::string(a));
        } else if (!args.script.empty()) {
            return fail("only one script");
        } else {
            args.script = a;
        }
    }
    // Checked after the loop because options and script may come in any order.
    if (args.autoplay && !args.script.empty())
        return fail("--autoplay takes no script");
    if (!args.autoplay && args.script.empty())
        return fail("no script given (use - for standard input)");
    return true;
}

// Leaves the line in the stdout buffer; flushing is up to the callers, once per script line or at
// the end of a run.
void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

int autoplay(headless::HeadlessGame& game, headless::ScriptRunner& runner) {
    AutoplayBot bot({[&] { return !game.openAlerts().empty(); }, [&](int code) { game.answerAlert(code); }});
    game.launch();
    // Twenty minutes of frames; counted in frames so a frozen clock cannot keep it going.
    constexpr long kMaxFrames = 20L * 60L * 60L;
    // The counter goes up even on the test that ends the loop at the limit, so it reaches 72001
    // there. If the bot stops on the last allowed frame it is 72000, and the run still counts as
    // finished.
    long frame = 0;
    while (frame++ < kMaxFrames && bot.beforeFrame())
        runner.frame();
    // Pushes the trace out before the summary goes to stderr, so the two keep their order when
    // both share a terminal.
    std::fflush(stdout);
    bool failed = bot.failed();
    const char* how = failed ? "failed" : frame > kMaxFrames ? "stopped after 20 minutes" : "finished";
    std::cerr << "glimmoto-sim: autoplay " << how << ": " << bot.status() << "\n";
    // Only a failed bot gives 1; running into the frame limit returns 0.
    return failed ? 1 : 0;
}

} // namespace

// Returns 2 for bad options or an unreadable script. A script that was read returns 0 even if some
// of its lines were refused, so a caller must look for error events in the trace.
int main(int argc, char** argv) {
    Args args;
    if (!parseArgs(argc, argv, args))
        return 2;

    // Opened before the game is built, so a wrong path ends the program without starting one.
    std::ifstream file;
    if (!args.autoplay && args.script != "-") {
        file.open(args.script);
        if (!file) {
            std::cerr << "glimmoto-sim: cannot read script " << args.script << "\n";
            return 2;
        }
    }

    // Has to be set before the next line, which builds the game from these options.
    args.game.traceSink = printLine;
    headless::HeadlessGame game(args.game);
    // Holds a reference to the game, so it is declared after it and destroyed before it.
    headless::ScriptRunner runner(game);
    if (args.shotEvery > 0)
        runner.setScreenshotEvery(args.shotEvery, args.shotDir);
    if (args.autoplay)
        return autoplay(game, runner);

    // Lets a program that feeds lines through a pipe read the answer to one before it sends the
    // next.
    runner.setAfterLine([] { std::fflush(stdout); });
    if (args.script == "-")
        runner.run(std::cin);
    else
        runner.run(file);
    std::fflush(stdout);
    return 0;
}
