#pragma once
// Builds one flat JSON object for the trace: {"t":..,"ev":..,...}. Strings are escaped, numbers
// that are not finite become null so every line stays valid JSON.
#include <string>
#include <string_view>
#include <vector>

namespace common {

class JsonLine {
public:
    explicit JsonLine(std::string_view ev);

    JsonLine& str(std::string_view key, std::string_view value);
    JsonLine& num(std::string_view key, double value);
    // A 32-bit float in its own shortest form (0.1f prints as 0.1).
    JsonLine& numFloat(std::string_view key, float value);
    JsonLine& integer(std::string_view key, long long value);
    JsonLine& boolean(std::string_view key, bool value);
    // A value that is already JSON text (an object, an array, null).
    JsonLine& raw(std::string_view key, std::string_view json);
    JsonLine& strings(std::string_view key, const std::vector<std::string>& values);

    const std::string& ev() const { return ev_; }
    // The finished line with the given time first, no trailing newline.
    std::string text(double t) const;

private:
    std::string ev_;
    std::string body_;
};

// JSON text of a string, quotes included.
std::string jsonString(std::string_view s);
// JSON text of a number: shortest form that reads back the same; null when not finite.
std::string jsonNumber(double value);
std::string jsonNumber(float value);

} // namespace common
