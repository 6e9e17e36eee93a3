#include "hosts/desktop/desktop_options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "hosts/common/autoplay.h"

namespace desktop {
namespace {

template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "WxH" with both sides between 1 and 16384 pixels.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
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
        if (i + 2 < names.size())
            word += ",";
        else if (i + 2 == names.size())
            word += " or";
        if (line.size() > indent.size() && line.size() + 1 + word.size() > 80) {
            out += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
    }
    return out + line + "\n";
}

} // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    DesktopOptions& o = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                parsed.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            parsed.help = true;
        } else if (a == "--window") {
            if (!value(v))
                break;
            if (!parseWindowSize(v, o.windowWidth, o.windowHeight)) {
                parsed.error = "--window wants WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + v + "'";
                break;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--data") {
            if (!value(o.dataDir))
                break;
        } else if (a == "--assets") {
            if (!value(o.assetsDir))
                break;
        } else if (a == "--seed") {
            if (!value(v))
                break;
            std::uint32_t seed = 0;
            if (!parseNumber(v, seed)) {
                parsed.error = "--seed wants a whole number from 0 to 4294967295, not '" + v + "'";
                break;
            }
            o.seed = seed;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--headless") {
            o.headless = true;
            o.autoplay = true;
        } else if (a == "--screenshots") {
            if (!value(o.screenshotsDir))
                break;
        } else if (a == "--frames") {
            if (!value(v))
                break;
            if (!parseNumber(v, o.frames) || o.frames < 0) {
                parsed.error = "--frames wants a whole number of frames, not '" + v + "'";
                break;
            }
        } else if (a == "--print-scene-events") {
            o.printSceneEvents = true;
        } else if (a == "--unpaced") {
            o.unpaced = true;
        } else if (a == "--level") {
            if (!value(o.level))
                break;
            const std::vector<std::string> known = AutoplayBot::levelClasses();
            if (std::find(known.begin(), known.end(), o.level) == known.end()) {
                parsed.error = "--level wants one of";
                for (const std::string& name : known)
                    parsed.error += " " + name;
                parsed.error += ", not '" + o.level + "'";
                break;
            }
            o.autoplay = true;
        } else if (a == "--record") {
            if (!value(o.recordFile))
                break;
        } else if (a == "--trace") {
            if (!value(o.traceFile))
                break;
        } else if (a == "--replay") {
            if (!value(o.replayFile))
                break;
        } else if (a == "--no-culling") {
            o.culling = false;
        } else if (a == "--full-redraw") {
            o.partialRedraw = false;
        } else if (a == "--pretend-ads") {
            o.pretendAds = true;
        } else {
            parsed.error = "unknown option '" + a + "'";
            break;
        }
    }
    if (parsed.error.empty() && !o.replayFile.empty() && o.autoplay)
        parsed.error = "--replay plays a recorded session; it takes no --autoplay, --headless or --level";
    return parsed;
}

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
           "  --pretend-ads         show pretend ads (a banner, full-window ads) to try the\n"
           "                        game's ad paths; without it no ad is ever shown\n"
           "  --help                this text\n"
           "\n"
           "Exit codes: 0 done, 1 no display or renderer, 2 bad options, asset or data folder,\n"
           "3 the autoplay bot could not finish its tour.\n";
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/glimmoto";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/glimmoto";
    return {};
}

} // namespace desktop
