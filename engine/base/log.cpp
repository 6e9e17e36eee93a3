/*
 * Formats log lines and hands them to one sink shared by the whole process. log() and
 * formatString() build their text through vformat(), while androidLog() passes its text on
 * unformatted. Replacing the sink affects both channels at once.
 */
#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

void defaultSink(LogChannel channel, std::string_view tag, std::string_view text) {
    if (channel == LogChannel::Engine) {
        std::fprintf(stderr, "[engine] %.*s\n", int(text.size()), text.data());
    } else {
        std::fprintf(stderr, "[android/%.*s] %.*s\n", int(tag.size()), tag.data(), int(text.size()),
                     text.data());
    }
}

LogSink& currentSink() {
    static LogSink sink = defaultSink;
    return sink;
}

std::string vformat(const char* format, va_list args) {
    if (!format) {
        return {};
    }
    va_list copy;
    // Measuring uses up an argument list, so the first pass runs on a copy and the second on the
    // original.
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) {
        return {};
    }
    std::string out(std::size_t(needed), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

} // namespace

LogSink stderrLogSink() {
    return defaultSink;
}

void setLogSink(LogSink sink) {
    // An empty std::function throws when called, so null becomes the default sink here and callers
    // need no check.
    currentSink() = sink ? std::move(sink) : LogSink(defaultSink);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vformat(format, args);
    va_end(args);
    currentSink()(LogChannel::Engine, "engine", text);
}

void androidLog(std::string_view tag, std::string_view text) {
    currentSink()(LogChannel::Android, tag, text);
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

} // namespace engine
