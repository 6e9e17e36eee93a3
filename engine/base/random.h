#pragma once
// The game's random numbers, seeded from one place: the shared 32-bit Mersenne twister with its
// uniform draws, and a rand() of the C library's kind. Every draw is worked out here rather than
// left to the standard library or the C library, whose algorithms differ between platforms
// (glibc and musl, libstdc++ and libc++), so a session recorded in a browser replays the same
// natively. The results are those of glibc's rand() and libstdc++'s distributions.
#include <cstdint>
#include <random>

namespace engine {

std::mt19937& randomEngine();
// Uniform integer in [low, high], both inclusive, drawn from randomEngine().
int randomInt(int low, int high);
// Uniform float in [low, high), drawn from randomEngine().
float randomFloat(float low, float high);
// The C library's kind of rand(): 0 to 2^31 - 1, its own sequence (glibc's) on every platform.
int randomC();
// Seeds the twister and randomC() together.
void seedRandom(std::uint32_t seed);

} // namespace engine
