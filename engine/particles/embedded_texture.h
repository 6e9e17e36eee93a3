#pragma once
// Pictures that particle files carry inline: base64 of a gzip'd (or plain) PNG.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/texture/texture.h"

namespace engine::particles {

// Standard alphabet; whitespace is skipped, '=' ends the data. False on any other character.
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out);
// gzip or zlib stream; false when damaged or larger than maxBytes once inflated.
bool inflateData(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, std::size_t maxBytes);
// The whole chain; why says what failed.
bool decodeEmbeddedPng(std::string_view base64, Image& out, std::string& why);

} // namespace engine::particles
