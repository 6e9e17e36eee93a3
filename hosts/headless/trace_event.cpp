/*
 * Splits one line of JSON text into its top-level keys and the raw text of their values, and
 * converts a value only when a typed getter asks for it. TraceEvent's constructor runs
 * parseJsonObject, which moves a Reader along the line, decodes each key and copies each value as
 * it stands into a map. The typed getters look up that text and convert it strictly, giving
 * nullopt when it does not fit. Parsing therefore finds where a value ends, but its content is
 * checked only on reading.
 */
#include "hosts/headless/trace_event.h"

#include <charconv>
#include <cstdint>

namespace headless {
namespace {

// A cursor over JSON text that can skip any value; enough to split a trace line into its keys.
struct Reader {
    std::string_view s;
    std::size_t i = 0;
    int depth = 0;

    void space() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
            ++i;
    }
    bool eat(char c) {
        space();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Steps over the character after a backslash without judging it, so an escaped quote does not
    // end the string. An unknown escape such as \q passes here and is refused later by
    // decodeJsonString.
    bool skipString() {
        if (i >= s.size() || s[i] != '"')
            return false;
        for (++i; i < s.size(); ++i) {
            if (s[i] == '\\')
                ++i;
            else if (s[i] == '"') {
                ++i;
                return true;
            }
        }
        return false;
    }
    // Takes the text up to the next delimiter without checking that it is a number, true, false or
    // null. It fails only on an empty run, which is what rejects {"a":}.
    bool skipLiteral() {
        std::size_t start = i;
        while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n')
            ++i;
        return i > start;
    }
    bool skipValue() {
        space();
        if (i >= s.size())
            return false;
        if (s[i] == '"')
            return skipString();
        if (s[i] != '{' && s[i] != '[')
            return skipLiteral();
        // Counts the containers open at once inside the outer object: the 256th level passes and
        // the 257th fails. Both successful exits lower it again, so siblings do not add up.
        if (++depth > 256)
            return false; // hostile nesting gets a clear no, not a stack overflow
        char close = s[i] == '{' ? '}' : ']';
        bool object = close == '}';
        ++i;
        if (eat(close)) {
            --depth;
            return true;
        }
        // A member must follow each comma, which is why the empty container is handled above and
        // why [1,] fails: skipLiteral finds nothing before the bracket.
        do {
            if (object) {
                space();
                if (!skipString() || !eat(':'))
                    return false;
            }
            if (!skipValue())
                return false;
        } while (eat(','));
        --depth;
        return eat(close);
    }
};

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Pairs are stored as they are found, so a false result can leave the earlier ones in out. A
// repeated key keeps its last value: {"a":1,"a":2} stores 2.
bool parseJsonObject(std::string_view text, std::map<std::string, std::string, std::less<>>& out) {
    Reader r{text};
    if (!r.eat('{'))
        return false;
    if (r.eat('}')) {
        r.space();
        return r.i == text.size();
    }
    do {
        r.space();
        std::size_t keyStart = r.i;
        if (!r.skipString())
            return false;
        auto key = decodeJsonString(text.substr(keyStart, r.i - keyStart));
        if (!key || !r.eat(':'))
            return false;
        r.space();
        std::size_t valueStart = r.i;
        if (!r.skipValue())
            return false;
        out[*key] = std::string(text.substr(valueStart, r.i - valueStart));
    } while (r.eat(','));
    if (!r.eat('}'))
        return false;
    r.space();
    return r.i == text.size();
}

std::optional<std::string> decodeJsonString(std::string_view lit) {
    if (lit.size() < 2 || lit.front() != '"' || lit.back() != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < lit.size(); ++i) {
        char c = lit[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash right before the closing quote has nothing to escape.
        if (++i + 1 > lit.size() - 1)
            return std::nullopt;
        switch (lit[i]) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '/':
            out += '/';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'u': {
            if (i + 4 >= lit.size())
                return std::nullopt;
            std::uint32_t cp = 0;
            auto [p, ec] = std::from_chars(lit.data() + i + 1, lit.data() + i + 5, cp, 16);
            if (ec != std::errc{} || p != lit.data() + i + 5)
                return std::nullopt;
            appendUtf8(out, cp);
            i += 4;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

TraceEvent::TraceEvent(std::string line) : line_(std::move(line)) {
    // A failed parse may have stored some pairs, so they are dropped. ev_ is set last because str
    // looks in fields_.
    if (!parseJsonObject(line_, fields_))
        fields_.clear();
    ev_ = str("ev").value_or("");
}

bool TraceEvent::has(std::string_view key) const {
    return fields_.find(key) != fields_.end();
}

std::string TraceEvent::raw(std::string_view key) const {
    auto it = fields_.find(key);
    return it == fields_.end() ? std::string{} : it->second;
}

std::optional<std::string> TraceEvent::str(std::string_view key) const {
    auto it = fields_.find(key);
    if (it == fields_.end())
        return std::nullopt;
    return decodeJsonString(it->second);
}

std::optional<double> TraceEvent::num(std::string_view key) const {
    auto it = fields_.find(key);
    if (it == fields_.end())
        return std::nullopt;
    // The whole text must be consumed: 1.5e3 gives 1500, while a quoted "3" fails at its opening
    // quote.
    double v = 0;
    const std::string& s = it->second;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::optional<bool> TraceEvent::boolean(std::string_view key) const {
    auto it = fields_.find(key);
    if (it == fields_.end())
        return std::nullopt;
    if (it->second == "true")
        return true;
    if (it->second == "false")
        return false;
    return std::nullopt;
}

} // namespace headless
