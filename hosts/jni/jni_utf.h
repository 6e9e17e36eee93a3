#pragma once
// UTF-16 (what a Java string holds) to UTF-8 and back. Java strings may hold unpaired surrogates
// and C++ strings stray bytes: both become U+FFFD instead of reaching the JVM or the game.
#include <string>
#include <string_view>

namespace jnihost {

std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

} // namespace jnihost
