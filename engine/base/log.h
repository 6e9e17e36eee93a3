#pragma once
// The engine log and the Android log: two channels a host can read through one sink.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogChannel { Engine, Android };

using LogSink = std::function<void(LogChannel, std::string_view tag, std::string_view text)>;

// What the default sink does: the line on stderr, for a sink that adds to it.
LogSink stderrLogSink();

// Replaces the sink (the default writes to stderr). Pass nullptr to restore the default.
void setLogSink(LogSink sink);

// printf-style line on the engine channel, tag "engine".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line on the Android channel under the given tag.
void androidLog(std::string_view tag, std::string_view text);

// printf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine
