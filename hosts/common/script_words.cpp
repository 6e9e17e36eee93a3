/*
 * Splits script lines into words, reads typed values from them, and carries out `store` and `ad`
 * lines. The parsers return nullopt for text they cannot read or a value out of range, and the two
 * run functions turn that into a reason. Those take both the raw line and its words, because
 * restAfter recovers values with blanks from the line; the two must belong together. Values are
 * parsed before the store or kit is called, so a line that yields a reason has changed nothing.
 */
#include "hosts/common/script_words.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/base/number_text.h"
#include "engine/settings/settings_store.h"
#include "hosts/common/scripted_ad_kit.h"

namespace common {
namespace {

// The whole word as a T; a leading '+' is allowed.
template <class T> std::optional<T> parseWhole(const std::string& s) {
    T v{};
    const char* first = s.data();
    // from_chars accepts a minus sign but no plus, so the plus is stepped over here.
    if (!s.empty() && s[0] == '+')
        ++first;
    auto [p, ec] = std::from_chars(first, s.data() + s.size(), v);
    // Text left over is a failure too: `12x` stops at the x. Empty text and a value too large for
    // T come back through ec.
    if (ec != std::errc{} || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

} // namespace

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// Walks over blanks and then a word, `words` times, and drops one blank after them. If two blanks
// follow the fourth word of a `store set k string` line, the second is kept as the first character
// of the value. Nothing after the words gives an empty string.
std::string restAfter(const std::string& line, std::size_t words) {
    std::size_t i = 0;
    for (std::size_t w = 0; w < words; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
    }
    if (i < line.size())
        ++i; // the one separating blank
    return line.substr(std::min(i, line.size()));
}

std::optional<double> parseNumber(const std::string& s) {
    // Not parseWhole: the web build's standard library has no floating-point from_chars.
    const std::string_view text =
        !s.empty() && s[0] == '+' ? std::string_view(s).substr(1) : std::string_view(s);
    std::optional<double> v = engine::parseDouble(text);
    if (v && !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::optional<long long> parseInteger(const std::string& s) {
    return parseWhole<long long>(s);
}

std::optional<int> parseInt32(const std::string& s) {
    // Read in the wider type first, so 3000000000 parses and is then turned down by the range
    // check.
    std::optional<long long> v = parseInteger(s);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<engine::Size> parseWindowSize(const std::string& s) {
    const auto x = s.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    auto w = parseInt32(s.substr(0, x));
    // The split is at the first x, so `10x20x30` leaves `20x30` here, which is no integer.
    auto h = parseInt32(s.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
        return std::nullopt;
    return engine::Size{static_cast<float>(*w), static_cast<float>(*h)};
}

std::optional<bool> parseBool(const std::string& s) {
    if (s == "true")
        return true;
    if (s == "false")
        return false;
    return std::nullopt;
}

// Handles string first, since its value may hold blanks or be empty: `store set k string` has four
// words and stores an empty text. The other types need exactly five words. An empty result means
// the line was understood; what the setter returned is not passed on.
std::string runStoreSet(engine::SettingsStore& store, const std::string& line,
                        const std::vector<std::string>& args) {
    if (args.size() < 4)
        return "wrong number of arguments: store " + (args.size() > 1 ? args[1] : "set") + " KEY TYPE VALUE";
    const std::string& key = args[2];
    const std::string& type = args[3];
    if (type == "string") {
        store.setString(key, restAfter(line, 4));
        return {};
    }
    if (args.size() != 5)
        return "wrong number of arguments: store " + args[1] + " KEY TYPE VALUE";
    const std::string& v = args[4];
    if (type == "bool") {
        auto b = parseBool(v);
        if (!b)
            return "not true or false: " + v;
        store.setBool(key, *b);
    } else if (type == "int") {
        auto n = parseInt32(v);
        if (!n)
            return "not a 32-bit whole number: " + v;
        store.setInt(key, *n);
    } else if (type == "float") {
        auto f = parseNumber(v);
        // 1e300 is a finite double but too large for a float, so the converted value is tested as
        // well.
        if (!f || !std::isfinite(static_cast<float>(*f)))
            return "not a number: " + v;
        store.setFloat(key, static_cast<float>(*f));
    } else {
        return "unknown type: " + type;
    }
    return {};
}

std::string runAdLine(ScriptedAdKit& kit, const std::string& line, const std::vector<std::string>& args) {
    if (args.size() < 3)
        return "wrong number of arguments: ad takes an event and a name";
    const std::string& op = args[1];
    const std::string& name = args[2];
    auto usage = [](const char* what) { return std::string("wrong number of arguments: ad ") + what; };
    if (op == "fail") {
        kit.fail(name, restAfter(line, 3)); // the message may hold blanks
        return {};
    }
    if (op == "reward") {
        if (args.size() != 5)
            return usage("reward NAME CURRENCY AMOUNT");
        auto amount = parseNumber(args[4]);
        if (!amount)
            return "not a number: " + args[4];
        kit.reward(name, args[3], *amount);
        return {};
    }
    if (op == "available") {
        if (args.size() != 4)
            return usage("available NAME true|false");
        auto yes = parseBool(args[3]);
        if (!yes)
            return "not true or false: " + args[3];
        kit.setAvailable(name, *yes);
        return {};
    }
    if (op == "height") {
        if (args.size() != 3)
            return usage("height PIXELS");
        // For height, the word in the name's place is the pixel count. The limit of 100000 also
        // makes the later cast to int fit.
        auto px = parseInteger(args[2]);
        if (!px || *px < 0 || *px > 100000)
            return "not a pixel height: " + args[2];
        kit.setBannerHeight(static_cast<int>(*px));
        return {};
    }
    // The events that take a name and nothing else.
    using Event = void (ScriptedAdKit::*)(const std::string&);
    // Pairs each word with a member function, so another event of this form needs only a row here.
    static const std::pair<const char*, Event> named[] = {{"load", &ScriptedAdKit::load},
                                                          {"present", &ScriptedAdKit::present},
                                                          {"willdismiss", &ScriptedAdKit::willDismiss},
                                                          {"dismiss", &ScriptedAdKit::dismiss},
                                                          {"leave", &ScriptedAdKit::leave}};
    for (const auto& [word, event] : named) {
        if (op != word)
            continue;
        if (args.size() != 3)
            return usage((std::string(word) + " NAME").c_str());
        (kit.*event)(name);
        return {};
    }
    return "unknown ad event: " + op;
}

} // namespace common
