/*
 * Plays a text script against the headless game. run cuts the input into lines, runLine drops
 * blank and comment lines, and dispatch picks the command and checks its words before it calls the
 * game. A bad line becomes an error event in the trace and the script goes on with the next one.
 * The advance and frames commands both go through runFrames and frame, which is where the periodic
 * screenshots are taken, so frames run in another way do not trigger them.
 */
#include "hosts/headless/script_runner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

#include "engine/director/director.h"
#include "engine/settings/sqlite_settings_store.h"
#include "engine/texture/png_file.h"
#include "hosts/common/script_words.h"

namespace headless {

// The words of a line are read as every script player reads them.
using common::parseBool;
using common::parseInt32;
using common::parseInteger;
using common::parseNumber;
using common::parseWindowSize;
using common::restAfter;

// Zero, negative, NaN and infinite intervals all turn periodic shots off by storing 0. Otherwise
// the first shot is due one interval from the present game time, not at once.
void ScriptRunner::setScreenshotEvery(double seconds, std::string dir) {
    shotEvery_ = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
    shotDir_ = std::move(dir);
    nextShot_ = engine::Director::instance().time() + shotEvery_;
}

// Runs one turn of the main loop, then takes at most one shot however many intervals have passed.
// With an interval of 1 and a shot due at 1.0, a frame that ends at 3.5 shoots once and moves the
// due time by floor(2.5) + 1 = 3 to 4.0. The 1e-9 absorbs rounding in the summed frame times,
// which could otherwise delay a shot by a frame.
void ScriptRunner::frame() {
    auto& d = engine::Director::instance();
    d.mainLoop();
    if (shotEvery_ <= 0 || d.time() + 1e-9 < nextShot_)
        return;
    // The next multiple of the interval after now; one shorter than a frame shoots every frame.
    nextShot_ += (std::floor((d.time() + 1e-9 - nextShot_) / shotEvery_) + 1) * shotEvery_;
    // An interval so short that the count of intervals overflows lands here too.
    if (!(nextShot_ > d.time() + 1e-9) || !std::isfinite(nextShot_))
        nextShot_ = d.time() + 1e-9;
    // The count is raised first, so names begin at shot-0001.png. Past 9999 the number just grows
    // wider, and the buffer has room for that.
    char name[32];
    std::snprintf(name, sizeof name, "shot-%04d.png", ++shotCount_);
    game_.screenshot(shotDir_ + "/" + name);
}

// Reads the stream buffer byte by byte instead of using getline, so an endless line cannot grow
// the string beyond kMaxLineBytes; the surplus is read and dropped up to the next newline. The
// stream needs a buffer, as the pointer is used unchecked.
void ScriptRunner::run(std::istream& in) {
    std::streambuf* source = in.rdbuf();
    std::string line;
    bool tooLong = false, any = false;
    // c stays an int so that the end marker differs from every real byte; it is narrowed to char
    // only when stored.
    for (int c = source->sbumpc();; c = source->sbumpc()) {
        if (c != std::char_traits<char>::eof() && c != '\n') {
            any = true;
            if (line.size() < kMaxLineBytes)
                line.push_back(char(c));
            else
                tooLong = true;
            continue;
        }
        // An overlong line is reported by its first 64 bytes and not run, since a cut-off command
        // could mean something else. runLine is skipped, so the after-line callback has to be
        // called here.
        if (tooLong) {
            error(line.substr(0, 64) + "...",
                  "line too long: at most " + std::to_string(kMaxLineBytes) + " bytes");
            if (afterLine_)
                afterLine_();
        } else if (any || c == '\n') {
            // A last line without a newline still runs because any is set. After a final newline
            // the end of input brings neither bytes nor a newline, so no extra empty line is run.
            runLine(line);
        }
        if (c == std::char_traits<char>::eof())
            break;
        line.clear();
        tooLong = any = false;
    }
}

// Trailing carriage returns go first, so scripts with CRLF line ends work. A # starts a comment
// only at the beginning of the first word. The callback runs after blank, comment and failed lines
// as well, so it can count on one call per line.
void ScriptRunner::runLine(const std::string& raw) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    Args args = common::splitWords(line);
    if (!args.empty() && args[0][0] != '#')
        dispatch(line, args);
    if (afterLine_)
        afterLine_();
}

void ScriptRunner::error(const std::string& line, const std::string& why) {
    game_.emit(common::JsonLine("error").str("line", line).str("why", why));
}

// The limit is on game time, not on the number of frames. Taking the 3600 s of the message and an
// interval of 1/60 s, 216000 frames pass and 216001 are refused; the 1e-9 keeps rounding in the
// product from refusing the exact limit. Nothing runs when the check fails.
bool ScriptRunner::runFrames(long long count, const std::string& line) {
    double interval = engine::Director::instance().animationInterval();
    if (count < 0) {
        error(line, "negative time");
        return false;
    }
    if (interval > 0 && static_cast<double>(count) * interval > kMaxAdvanceSeconds + 1e-9) {
        error(line, "too long: at most 3600 s per line");
        return false;
    }
    for (long long i = 0; i < count; ++i)
        frame();
    return true;
}

void ScriptRunner::dispatch(const std::string& line, const Args& args) {
    const std::string& cmd = args[0];
    // n leaves out the command word itself, hence n + 1. The error is already reported when this
    // returns false, so callers just stop.
    auto wantArgs = [&](std::size_t n) {
        if (args.size() == n + 1)
            return true;
        error(line, "wrong number of arguments: " + cmd + " takes " + std::to_string(n));
        return false;
    };

    if (cmd == "launch") {
        if (wantArgs(0))
            game_.launch();
    } else if (cmd == "advance") {
        if (!wantArgs(1))
            return;
        auto s = parseNumber(args[1]);
        if (!s)
            return error(line, "not a number: " + args[1]);
        if (*s < 0)
            return error(line, "negative time");
        // Checked before the division below, which keeps huge values away from llround, whose
        // result is unspecified when it does not fit.
        if (*s > kMaxAdvanceSeconds)
            return error(line, "too long: at most 3600 s per line");
        // Time is rounded to whole frames: at 1/60 s, 0.05 gives 3 frames, 0.02 gives 1 and 0.005
        // gives none. An interval of zero gives no frames instead of a division by zero.
        double interval = engine::Director::instance().animationInterval();
        runFrames(interval > 0 ? std::llround(*s / interval) : 0, line);
    } else if (cmd == "frames") {
        if (!wantArgs(1))
            return;
        auto n = parseInteger(args[1]);
        if (!n)
            return error(line, "not a whole number: " + args[1]);
        runFrames(*n, line);
    } else if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel") {
        touch(line, args);
    } else if (cmd == "key") {
        if (!wantArgs(1))
            return;
        if (args[1] != "back")
            return error(line, "unknown key: " + args[1]);
        game_.backKey();
    } else if (cmd == "background") {
        if (wantArgs(0))
            game_.background();
    } else if (cmd == "foreground") {
        if (wantArgs(0))
            game_.foreground();
    } else if (cmd == "alert") {
        alert(line, args);
    } else if (cmd == "host") {
        host(line, args);
    } else if (cmd == "ad") {
        ad(line, args);
    } else if (cmd == "store") {
        store(line, args);
    } else if (cmd == "seed") {
        if (!wantArgs(1))
            return;
        auto n = parseInteger(args[1]);
        // The range is checked on the wider signed value, because the cast below would wrap:
        // 4294967296 would become seed 0 and -1 would become 4294967295.
        if (!n || *n < 0 || *n > UINT32_MAX)
            return error(line, "not a seed (0 to 4294967295): " + args[1]);
        game_.reseed(static_cast<std::uint32_t>(*n));
    } else if (cmd == "window") {
        if (!wantArgs(1))
            return;
        auto size = parseWindowSize(args[1]);
        if (!size)
            return error(line, "not a window size (WxH, 1 to 16384 pixels each): " + args[1]);
        game_.resizeWindow(*size);
    } else if (cmd == "dump") {
        if (wantArgs(0))
            game_.emit(common::JsonLine("dump").raw("tree", game_.dumpJson()));
    } else if (cmd == "screenshot") {
        if (wantArgs(1))
            screenshot(line, args[1]);
    } else if (cmd == "echo") {
        game_.emit(common::JsonLine("echo").str("text", restAfter(line, 1)));
    } else {
        error(line, "unknown command");
    }
}

// A script may put pictures in the data folder (relative names start there) or the screenshot
// folder, and never over the settings store or its side files.
void ScriptRunner::screenshot(const std::string& line, const std::string& file) {
    namespace fs = std::filesystem;
    // Before any path handling: a NUL would cut the name short somewhere below.
    if (engine::hasControlCharacter(file))
        return error(line, "picture names may not hold control characters");
    std::error_code ec;
    const fs::path data = fs::weakly_canonical(game_.dataDir(), ec);
    // Joining with an absolute name drops the data folder, which is how a script can name a file
    // in the screenshot folder. The weakly canonical form resolves links and dots without
    // requiring that the picture exists yet.
    const fs::path target = fs::weakly_canonical(data / file, ec);
    auto inside = [&](const std::string& dir) {
        if (dir.empty())
            return false;
        const fs::path root = fs::weakly_canonical(dir, ec);
        // Compares whole path parts, not text: for root /d, /d/a.png gives a.png and is inside,
        // while /d2/a.png gives ../d2/a.png and is not. A result of "." is the folder itself,
        // which is no file name.
        const fs::path rel = target.lexically_relative(root);
        return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
    };
    if (ec || !(inside(game_.dataDir()) || inside(shotDir_)))
        return error(line, "screenshots go inside the data folder or the screenshot folder");
    // rfind from position 0 is a prefix test, so the settings file name with something added is
    // refused too. It applies directly in the data folder; a subfolder may use such a name.
    if (target.parent_path() == data && target.filename().string().rfind(engine::kSettingsFileName, 0) == 0)
        return error(line, "that name belongs to the settings store");
    if (!game_.screenshot(target.string()))
        error(line, "could not save screenshot " + file);
}

// All words are parsed before the game is called, so a malformed line queues no touch. Whether the
// finger is down is left to the game, whose false result becomes the error.
void ScriptRunner::touch(const std::string& line, const Args& args) {
    if (args.size() != 4)
        return error(line, "wrong number of arguments: " + args[0] + " takes ID X Y");
    auto id = parseInt32(args[1]);
    auto x = parseNumber(args[2]);
    auto y = parseNumber(args[3]);
    if (!id)
        return error(line, "not a touch id: " + args[1]);
    if (!x || !y)
        return error(line, "not a number: " + (x ? args[3] : args[2]));
    const int finger = *id;
    engine::Vec2 p{static_cast<float>(*x), static_cast<float>(*y)};
    const std::string& cmd = args[0];
    if (cmd == "down") {
        if (!game_.touchDown(finger, p))
            error(line, "touch " + args[1] + " is already down");
        return;
    }
    // dispatch sends only down, move, up and cancel here, and down has returned above, so the last
    // branch is cancel.
    bool ok = cmd == "move" ? game_.touchMove(finger, p)
              : cmd == "up" ? game_.touchUp(finger, p)
                            : game_.touchCancel(finger, p);
    if (!ok)
        error(line, "touch " + args[1] + " is not down");
}

void ScriptRunner::alert(const std::string& line, const Args& args) {
    if (args.size() != 2 && args.size() != 3)
        return error(line, "wrong number of arguments: alert takes CODE [ID]");
    auto code = parseInt32(args[1]);
    if (!code)
        return error(line, "not a button code: " + args[1]);
    // This must come before answerAlert. With a dialog open and no id given, the newest one is
    // answered, so a failure below means that an id was given and args[2] exists.
    if (game_.openAlerts().empty())
        return error(line, "no open dialog");
    std::optional<std::string> id;
    if (args.size() == 3)
        id = args[2];
    if (!game_.answerAlert(*code, id))
        error(line, "no open dialog with id " + args[2]);
}

void ScriptRunner::host(const std::string& line, const Args& args) {
    if (args.size() < 2)
        return error(line, "wrong number of arguments: host takes a callback");
    const std::string& cb = args[1];
    auto noArgs = [&]() {
        if (args.size() == 2)
            return true;
        error(line, "wrong number of arguments: " + cb + " takes none");
        return false;
    };
    // An empty result means the error has been reported. The callers' if tests whether a value is
    // present, not the value, so a parsed false still reaches the game.
    auto oneBool = [&]() -> std::optional<bool> {
        if (args.size() != 3) {
            error(line, "wrong number of arguments: " + cb + " takes true|false");
            return std::nullopt;
        }
        auto b = parseBool(args[2]);
        if (!b)
            error(line, "not true or false: " + args[2]);
        return b;
    };
    if (cb == "callScaleMyView") {
        if (args.size() != 3)
            return error(line, "wrong number of arguments: callScaleMyView takes R");
        auto r = parseNumber(args[2]);
        if (!r)
            return error(line, "not a number: " + args[2]);
        game_.scaleMyView(static_cast<float>(*r));
    } else if (cb == "callCheckFullScreenAdStatus") {
        if (noArgs())
            game_.checkFullScreenAdStatus();
    } else if (cb == "callSetAppType") {
        if (noArgs())
            game_.setAppType();
    } else if (cb == "callBackOnKeyBack") {
        if (noArgs())
            game_.backOnKeyBack();
    } else if (cb == "callSetRewardedVideoClosed") {
        if (auto b = oneBool())
            game_.setRewardedVideoClosed(*b);
    } else if (cb == "callSetRewardedVideoCompleted") {
        if (auto b = oneBool())
            game_.setRewardedVideoCompleted(*b);
    } else {
        error(line, "unknown host callback: " + cb);
    }
}

// Works on the scripted kit itself, not on the traced one the game is given. An empty reason means
// success.
void ScriptRunner::ad(const std::string& line, const Args& args) {
    if (std::string why = common::runAdLine(game_.ads(), line, args); !why.empty())
        error(line, why);
}

void ScriptRunner::store(const std::string& line, const Args& args) {
    if (args.size() < 4)
        return error(line, "wrong number of arguments: store set KEY TYPE VALUE | store get KEY TYPE");
    const std::string& op = args[1];
    const std::string& key = args[2];
    const std::string& type = args[3];
    // The type is checked before the operation, so a line with both wrong is reported for its
    // type.
    if (type != "bool" && type != "int" && type != "float" && type != "string")
        return error(line, "unknown type: " + type);
    engine::SettingsStore& s = game_.store();
    if (op == "get") {
        if (args.size() != 4)
            return error(line, "wrong number of arguments: store get KEY TYPE");
        // A missing key reads as false, 0 or empty text, so the output does not tell it from a
        // stored value of that kind.
        common::JsonLine out("store");
        out.str("op", "get").str("key", key).str("type", type);
        if (type == "bool")
            out.boolean("value", s.getBool(key, false));
        else if (type == "int")
            out.integer("value", s.getInt(key, 0));
        else if (type == "float")
            out.numFloat("value", s.getFloat(key, 0.0f));
        else
            out.str("value", s.getString(key, ""));
        return game_.emit(out);
    }
    if (op != "set" && op != "has")
        return error(line, "unknown store operation: " + op);
    // What a recorded session found in the store is put there untraced: the session wrote nothing.
    if (std::string why = common::runStoreSet(op == "has" ? game_.untracedStore() : s, line, args);
        !why.empty())
        error(line, why);
}

} // namespace headless
