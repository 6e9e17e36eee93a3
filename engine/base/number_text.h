#pragma once
// Numbers as text and back, the same on every standard library. Where the library has
// floating-point std::to_chars / std::from_chars they are used; older ones (the web build's)
// get a printf/strtod form that gives the same results.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest decimal that reads back as exactly the same value ("0.1", "1e+20").
std::string shortestText(float value);
std::string shortestText(double value);

// The whole of text as one number; nothing when any of it is not part of the number.
std::optional<double> parseDouble(std::string_view text);

// The printf/strtod forms on their own, so the tests can hold them to the charconv ones.
namespace portable {
std::string shortestText(float value);
std::string shortestText(double value);
std::optional<double> parseDouble(std::string_view text);
} // namespace portable

} // namespace engine
