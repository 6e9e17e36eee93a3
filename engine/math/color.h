/*
 * Plain colour values that default to opaque white and compare component by component, so Color4F
 * equality is exact, with no tolerance for rounding.
 */
#pragma once
#include <cstdint>

namespace engine {

struct Color3 {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;
};

struct Color4 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4&) const = default;
};

// Float colour, components 0..1 (particle systems).
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

} // namespace engine
