#pragma once
// Short synthesised sounds, written as RIFF WAV (16-bit PCM, mono, 22050 Hz).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

// Samples in -1..1 for the kind ("tap", "chime", ...), seconds long, at the given base pitch
// (0: the kind's own). The seed varies noise and melody between files of the same kind.
std::vector<float> synthesize(const std::string& kind, double seconds, double hz, std::uint32_t seed);
// The words spoken by espeak-ng, fitted to seconds; empty with why set when it cannot be done.
// scratch is a file the voice is written to first (removed again).
std::vector<float> speak(const std::string& words, double seconds, double hz,
                         const std::filesystem::path& scratch, std::string& why);
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples);

} // namespace assetgen
