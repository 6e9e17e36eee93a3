/*
 * Builds one line of JSON by appending text. Each setter turns its value into JSON and hands it to
 * raw(), which adds the key and value to body_; text() then puts the time and event name in front.
 * The free functions for strings and numbers do the escaping and formatting for the setters and
 * for other callers.
 */
#include "hosts/common/json_line.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/base/number_text.h"

namespace common {

namespace {

// The shortest text that reads back as the same value (a float keeps its own precision).
template <class F> std::string shortestNumber(F value) {
    if (!std::isfinite(value))
        return "null";
    if (value == 0)
        return "0"; // also folds -0
    return engine::shortestText(value);
}

} // namespace

std::string jsonString(std::string_view s) {
    // Bytes that are not UTF-8 would make the line unreadable: the library replaces them (U+FFFD).
    return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string jsonNumber(double value) {
    return shortestNumber(value);
}

// Kept apart from the double overload because widening first would print 0.1f as
// 0.10000000149011612.
std::string jsonNumber(float value) {
    return shortestNumber(value);
}

JsonLine::JsonLine(std::string_view ev) : ev_(ev) {}

// The leading comma is right even for the first field, since text() puts "t" and "ev" before it.
// The json argument is not checked, and a repeated key is written twice.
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

// Leaves the object unchanged, so one line can be rendered with several times.
// JsonLine("url").str("url", "a") at 0.5 gives {"t":0.5,"ev":"url","url":"a"}.
std::string JsonLine::text(double t) const {
    return "{\"t\":" + jsonNumber(t) + ",\"ev\":" + jsonString(ev_) + body_ + "}";
}

} // namespace common
