/*
 * Turns the argument list into a DesktopOptions, and also supplies the help text and the default
 * data folder. parseOptions walks the arguments once and looks each up in two tables, first the
 * plain switches, then the options that take a value. The table entries write straight into the
 * options; those with a value return an error text, empty when all went well. The first error ends
 * the walk, and a repeated option simply overwrites what it set before. The level names in the
 * help and those --level accepts come from the same AutoplayBot list, so they agree.
 */
#include "hosts/desktop/desktop_options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>

#include "hosts/common/autoplay.h"

namespace desktop {
namespace {

// Succeeds when the number fills the whole text: "12x" stops at the x and is refused, as are empty
// text, leading spaces, a plus sign and values too big for T. A refused "12x" has still written 12
// to out, so a caller that must keep its old value parses into a local first.
template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "WxH" with both sides between 1 and 16384 pixels.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "1024x768" gives "1024" and "768", while "1x2x3" leaves "2x3" as the
    // height, which parseNumber refuses.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    // Parsed into locals so that width and height change together or not at all.
    int w = 0;
    int h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h))
        return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    width = w;
    height = h;
    return true;
}

// The levels --level takes, as the level table orders them, wrapped under the option's text.
std::string levelList() {
    const std::vector<std::string> names = AutoplayBot::levelClasses();
    const std::string indent(24, ' ');
    std::string out;
    std::string line = indent;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string word = names[i];
        // The punctuation depends on the distance from the end: of three names, the first (0 + 2 <
        // 3) gets a comma, the second (1 + 2 == 3) gets " or", and the last gets nothing. A single
        // name stays bare.
        if (i + 2 < names.size())
            word += ",";
        else if (i + 2 == names.size())
            word += " or";
        // The 1 counts the joining space: a line of 70 characters takes a word of 9 to reach 80,
        // but a word of 10 starts a new line. The first test keeps an overlong word from leaving a
        // line of bare indent before it.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > 80) {
            out += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
    }
    return out + line + "\n";
}

// Options without a value, and what each turns on or off.
using Switch = void (*)(DesktopOptions&);
// Built on the first call and kept for the life of the program. The lambdas capture nothing, which
// is what lets them convert to the plain function pointers of Switch.
const std::map<std::string, Switch, std::less<>>& switches() {
    static const std::map<std::string, Switch, std::less<>> table{
        {"--fullscreen", [](DesktopOptions& o) { o.fullscreen = true; }},
        {"--autoplay", [](DesktopOptions& o) { o.autoplay = true; }},
        {"--headless",
         [](DesktopOptions& o) {
             o.headless = true;
             // Nobody can play without a window, so the bot is switched on too. parseOptions
             // relies on this to refuse --headless with --replay.
             o.autoplay = true;
         }},
        {"--print-scene-events", [](DesktopOptions& o) { o.printSceneEvents = true; }},
        {"--unpaced", [](DesktopOptions& o) { o.unpaced = true; }},
        {"--no-culling", [](DesktopOptions& o) { o.culling = false; }},
        {"--full-redraw", [](DesktopOptions& o) { o.partialRedraw = false; }},
        {"--no-still-layers", [](DesktopOptions& o) { o.stillLayers = false; }},
        {"--pretend-ads", [](DesktopOptions& o) { o.pretendAds = true; }},
    };
    return table;
}

// Options with a value: each takes it into the options, or says what it wants instead.
using Setter = std::string (*)(DesktopOptions&, const std::string& value);
// The field is a template argument, so each use is an ordinary function that fits Setter. Any text
// is taken as it is, and empty text leaves the field meaning what it does by default.
template <std::string DesktopOptions::*Text> std::string setText(DesktopOptions& o, const std::string& v) {
    o.*Text = v;
    return {};
}
// The name must match a level class exactly, case included. An unknown name leaves the options
// untouched, and the error lists the names that would do.
std::string setLevel(DesktopOptions& o, const std::string& v) {
    const std::vector<std::string> known = AutoplayBot::levelClasses();
    if (std::find(known.begin(), known.end(), v) == known.end()) {
        std::string error = "--level wants one of";
        for (const std::string& name : known)
            error += " " + name;
        return error + ", not '" + v + "'";
    }
    o.level = v;
    // A single level is played by the bot, so naming one turns the bot on, which also makes
    // --level clash with --replay.
    o.autoplay = true;
    return {};
}

// Every setter returns empty text for success, since parseOptions stores the result directly as
// its error.
const std::map<std::string, Setter, std::less<>>& valued() {
    static const std::map<std::string, Setter, std::less<>> table{
        {"--window",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             if (parseWindowSize(v, o.windowWidth, o.windowHeight))
                 return {};
             return "--window wants WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + v + "'";
         }},
        {"--seed",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             // The unsigned 32-bit type sets the range: "-1" and "4294967296" both fail to parse.
             // The option is assigned only after success, so a seed of 0 stays distinct from no
             // seed at all.
             std::uint32_t seed = 0;
             if (!parseNumber(v, seed))
                 return "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
             o.seed = seed;
             return {};
         }},
        {"--frames",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             // 0 is accepted, but a negative count is not, so the -1 that means no limit comes
             // only from leaving the option out.
             if (!parseNumber(v, o.frames) || o.frames < 0)
                 return "--frames wants a whole number of frames, not '" + v + "'";
             return {};
         }},
        {"--level", setLevel},
        {"--data", setText<&DesktopOptions::dataDir>},
        {"--assets", setText<&DesktopOptions::assetsDir>},
        {"--screenshots", setText<&DesktopOptions::screenshotsDir>},
        {"--record", setText<&DesktopOptions::recordFile>},
        {"--trace", setText<&DesktopOptions::traceFile>},
        {"--replay", setText<&DesktopOptions::replayFile>},
    };
    return table;
}

} // namespace

// The arguments must come without the program's name, which would be reported as an unknown
// option. The caller has to look at error before using the options, which may be partly filled in
// by then.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    DesktopOptions& o = parsed.options;
    for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // The walk goes on after --help, so a later mistake can leave both help and error set.
            parsed.help = true;
        } else if (const auto flag = switches().find(a); flag != switches().end()) {
            flag->second(o);
        } else if (const auto setter = valued().find(a); setter != valued().end()) {
            // The next argument is the value whatever it looks like: "--data --headless" names a
            // folder called "--headless" and turns nothing on. The ++i below steps over it so that
            // it is not read as an option too.
            if (i + 1 >= args.size())
                parsed.error = a + " needs a value";
            else
                parsed.error = setter->second(o, args[++i]);
        } else {
            parsed.error = "unknown option '" + a + "'";
        }
    }
    // Checked after the walk so that the order of the options does not matter. Testing autoplay
    // alone covers all three, since --headless and --level set it as well.
    if (parsed.error.empty() && !o.replayFile.empty() && o.autoplay)
        parsed.error = "--replay plays a recorded session; it takes no --autoplay, --headless or --level";
    return parsed;
}

// Descriptions start after 24 characters, the same width as the indent in levelList(), so a change
// to one needs the other. levelList() ends its last line itself, which is why the next literal
// begins a new option.
std::string usageText() {
    return "Usage: glimmoto [options]\n"
           "Glimmoto, the car-care game, in a window. The mouse is your finger; Escape or\n"
           "Backspace is the back key.\n"
           "\n"
           "  --window WxH          window size in pixels (default 1024x768)\n"
           "  --fullscreen          fill the screen\n"
           "  --data DIR            where settings, analytics and shared pictures go\n"
           "                        (default $XDG_DATA_HOME/glimmoto or ~/.local/share/glimmoto)\n"
           "  --assets DIR          the asset pack (default the build's own)\n"
           "  --seed N              seed the game's random numbers\n"
           "  --autoplay            let the bot play; the mouse takes over when it is done\n"
           "  --headless            no window: the bot plays off screen and pictures are saved\n"
           "  --screenshots DIR     where --headless saves pictures (default DATA/screenshots)\n"
           "  --frames N            stop after N frames\n"
           "  --print-scene-events  print scene changes and dialogs as JSON lines on stdout\n"
           "  --unpaced             run frames back to back instead of 60 a second (timings)\n"
           "  --level CLASS         the bot goes through the menus to this level alone, plays\n"
           "                        it and quits (timings):\n" +
           levelList() +
           "  --record FILE         write the session as a glimmoto-sim script as you play\n"
           "                        (glimmoto-sim FILE plays it again; send it with a bug report)\n"
           "  --trace FILE          write what the game does (sounds, settings, dialogs, ads...)\n"
           "                        as JSON lines, as glimmoto-sim prints them\n"
           "  --replay FILE         play a recorded session in the window\n"
           "  --no-culling          draw even what later opaque pictures hide (comparisons)\n"
           "  --full-redraw         draw every frame whole, not only what changed (comparisons)\n"
           "  --no-still-layers     draw every layer every frame, keeping none that stays still\n"
           "                        (comparisons)\n"
           "  --pretend-ads         show pretend ads (a banner, full-window ads) to try the\n"
           "                        game's ad paths; without it no ad is ever shown\n"
           "  --help                this text\n"
           "\n"
           "Exit codes: 0 done, 1 no display or renderer, 2 bad options, asset or data folder,\n"
           "3 the autoplay bot could not finish its tour.\n";
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG convention asks: "/data" gives
    // "/data/glimmoto", while "data" or empty text falls through to HOME.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/glimmoto";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/glimmoto";
    return {};
}

} // namespace desktop
