#pragma once
// The shared 32-bit Mersenne twister and the C library's rand(), seeded from one place.
#include <cstdint>
#include <random>

namespace engine {

std::mt19937& randomEngine();
// Uniform integer in [low, high], both inclusive, drawn from randomEngine().
int randomInt(int low, int high);
// Seeds the twister and srand() together.
void seedRandom(std::uint32_t seed);

} // namespace engine
