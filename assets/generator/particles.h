#pragma once
// Particle emitters as property lists in the format particle editors write.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// texturePng, when not empty, is embedded as textureImageData (base64 of the gzip'd PNG).
std::string particlePlist(const std::string& preset, const std::string& textureFile,
                          const std::vector<std::uint8_t>& texturePng);

std::string base64(const std::vector<std::uint8_t>& bytes);
// A gzip stream (no name, no time stamp: the same input always gives the same bytes).
bool gzip(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out);

} // namespace assetgen
