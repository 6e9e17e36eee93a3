#include "engine/base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

// libstdc++ 11 and later have both directions for floating point; libc++ of LLVM 14 has neither.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define GLIMMOTO_FLOAT_CHARCONV 1
#endif

template <class F> F readBack(const char* text) {
    if constexpr (sizeof(F) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class F> std::string shortest(F value) {
#ifdef GLIMMOTO_FLOAT_CHARCONV
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec == std::errc{})
        return std::string(buf, end);
#endif
    return portable::shortestText(value);
}

// The fewest significant digits that survive the round trip, written as charconv writes them:
// plain ("1200", "0.001") unless the exponent form is shorter ("1e+20", "1e-05"), plain on a tie.
template <class F> std::string shortestByPrintf(F value) {
    char buf[48];
    if (!std::isfinite(value)) {
        std::snprintf(buf, sizeof buf, "%g", double(value));
        return buf;
    }
    for (int digits = 1; digits <= std::numeric_limits<F>::max_digits10; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(value));
        if (readBack<F>(buf) == value)
            break;
    }
    // buf is [-]d[.ddd]e±XX: its digits and exponent, laid out plainly.
    const std::string exponential(buf);
    const std::size_t e = exponential.find('e');
    const bool negative = exponential.front() == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (exponential[i] != '.')
            digits += exponential[i];
    }
    const int exponent = std::atoi(exponential.c_str() + e + 1);
    const int count = int(digits.size());
    std::string plain = negative ? "-" : "";
    if (exponent < 0)
        plain += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    else if (exponent + 1 >= count)
        plain += digits + std::string(std::size_t(exponent + 1 - count), '0');
    else
        plain += digits.substr(0, std::size_t(exponent + 1)) + "." + digits.substr(std::size_t(exponent + 1));
    return plain.size() <= exponential.size() ? plain : exponential;
}

} // namespace

std::string shortestText(float value) {
    return shortest(value);
}

std::string shortestText(double value) {
    return shortest(value);
}

std::optional<double> parseDouble(std::string_view text) {
#ifdef GLIMMOTO_FLOAT_CHARCONV
    double out = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size())
        return std::nullopt;
    return out;
#else
    return portable::parseDouble(text);
#endif
}

namespace portable {

std::string shortestText(float value) {
    return shortestByPrintf(value);
}

std::string shortestText(double value) {
    return shortestByPrintf(value);
}

std::optional<double> parseDouble(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    // strtod would take leading spaces, a '+' and hex that from_chars refuses.
    const char c = text.front();
    if (!(c == '-' || c == '.' || (c >= '0' && c <= '9')) || text.find_first_of("xX") != text.npos)
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double out = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return out;
}

} // namespace portable

} // namespace engine
