#include "hosts/common/json_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace headless {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xE0 && c1 < 0xA0)
        return 0; // overlong
    if (c == 0xED && c1 >= 0xA0)
        return 0; // surrogate
    if (c == 0xF0 && c1 < 0x90)
        return 0; // overlong
    if (c == 0xF4 && c1 >= 0x90)
        return 0; // past U+10FFFF
    return n;
}

// The shortest text that reads back as the same value (a float keeps its own precision).
template <class F> std::string shortestNumber(F value) {
    if (!std::isfinite(value))
        return "null";
    if (value == 0)
        return "0"; // also folds -0
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{})
        return "null";
    return std::string(buf, end);
}

} // namespace

std::string jsonString(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            // Bytes that are not UTF-8 would make the line unreadable: replace them.
            std::size_t n = utf8Length(s, i);
            if (n == 0) {
                out += "\ufffd";
            } else {
                out.append(s.substr(i, n));
                i += n - 1;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (u < 0x20 || u == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

std::string jsonNumber(double value) {
    return shortestNumber(value);
}

std::string jsonNumber(float value) {
    return shortestNumber(value);
}

JsonLine::JsonLine(std::string_view ev) : ev_(ev) {}

JsonLine& JsonLine::raw(std::string_view key, std::string_view json) {
    body_ += ',';
    body_ += jsonString(key);
    body_ += ':';
    body_ += json;
    return *this;
}

JsonLine& JsonLine::str(std::string_view key, std::string_view value) {
    return raw(key, jsonString(value));
}
JsonLine& JsonLine::num(std::string_view key, double value) {
    return raw(key, jsonNumber(value));
}
JsonLine& JsonLine::numFloat(std::string_view key, float value) {
    return raw(key, jsonNumber(value));
}
JsonLine& JsonLine::integer(std::string_view key, long long value) {
    return raw(key, std::to_string(value));
}
JsonLine& JsonLine::boolean(std::string_view key, bool value) {
    return raw(key, value ? "true" : "false");
}

JsonLine& JsonLine::strings(std::string_view key, const std::vector<std::string>& values) {
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            list += ',';
        list += jsonString(values[i]);
    }
    list += ']';
    return raw(key, list);
}

std::string JsonLine::text(double t) const {
    return "{\"t\":" + jsonNumber(t) + ",\"ev\":" + jsonString(ev_) + body_ + "}";
}

} // namespace headless
