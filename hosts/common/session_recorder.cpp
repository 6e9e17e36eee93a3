/*
 * Collects script lines in pending_, which writeOut sends as one block. reach turns the director's
 * frame count into `frames` lines, with written_ holding the frame the script has got to, and
 * input and event lines call it before adding themselves. The host calls begin first, wraps each
 * main-loop call in frameBegins and frameEnded, and pairs beginEvent with endEvent; finish or the
 * destructor closes the script.
 */
#include "hosts/common/session_recorder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hosts/common/json_line.h"

namespace common {
namespace {

// Idle frames are written out once a second, so a crash loses little of a quiet stretch.
constexpr std::uint64_t kIdleFramesPerLine = 60;

const char* phaseWord(engine::TouchPhase phase) {
    switch (phase) {
    case engine::TouchPhase::Began:
        return "down";
    case engine::TouchPhase::Moved:
        return "move";
    case engine::TouchPhase::Ended:
        return "up";
    case engine::TouchPhase::Cancelled:
        return "cancel";
    }
    return "cancel";
}

std::string sizeText(engine::Size pixels) {
    return std::to_string(static_cast<long long>(pixels.width)) + "x" +
           std::to_string(static_cast<long long>(pixels.height));
}

} // namespace

std::string recordedNumber(float value) {
    return jsonNumber(value);
}

SessionRecorder::SessionRecorder(Output out) : out_(std::move(out)) {}

SessionRecorder::~SessionRecorder() {
    finish();
}

std::FILE* openOwnFile(const std::string& path, std::string& why) {
    // Without O_TRUNC the old contents survive until the checks below have passed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // fstat looks at the opened descriptor, so the file checked is the one that will be written.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) {
        why = S_ISREG(st.st_mode) ? "it has other names (a hard link)" : "it is not a regular file";
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "w") : nullptr;
    if (!file) {
        // errno is read before close, which may change it.
        why = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

std::unique_ptr<SessionRecorder> SessionRecorder::toFile(const std::string& path, std::string& why) {
    std::FILE* file = openOwnFile(path, why);
    if (!file)
        return nullptr;
    // Both callbacks share the file, and it closes when the last of them is destroyed. The
    // destructor runs finish while out_ still exists, so the closing lines are written first.
    std::shared_ptr<std::FILE> shared(file, [](std::FILE* f) { std::fclose(f); });
    return std::make_unique<SessionRecorder>(
        Output{[shared](const std::string& text) { std::fwrite(text.data(), 1, text.size(), shared.get()); },
               [shared] { std::fflush(shared.get()); }});
}

std::uint64_t SessionRecorder::frameNow() {
    return engine::Director::instance().frameCount();
}

void SessionRecorder::begin(std::uint32_t seed, engine::Size windowPixels) {
    add("# A Glimmoto session, recorded as it was played; glimmoto-sim FILE plays it again.");
    add("seed " + std::to_string(seed));
    add("window " + sizeText(windowPixels));
    window_ = windowPixels;
    written_ = frameNow();
    writeOut();
}

void SessionRecorder::reach(std::uint64_t frame) {
    // With written_ at 10, reach(15) adds `frames 5`; an earlier or equal frame adds nothing, so
    // the script's time never runs backwards.
    if (frame > written_) {
        pending_.push_back("frames " + std::to_string(frame - written_));
        written_ = frame;
    }
}

void SessionRecorder::add(std::string line) {
    pending_.push_back(std::move(line));
}

void SessionRecorder::touch(engine::TouchPhase phase, int id, engine::Vec2 windowPixels) {
    reach(frameNow());
    add(std::string(phaseWord(phase)) + " " + std::to_string(id) + " " + recordedNumber(windowPixels.x) +
        " " + recordedNumber(windowPixels.y));
}

void SessionRecorder::key(engine::KeyCode key, bool pressed) {
    // No other key reaches the game; the press alone changes nothing in it.
    if (key != engine::KeyCode::Back || pressed)
        return;
    reach(frameNow());
    add("key back");
}

void SessionRecorder::windowResized(engine::Size pixels) {
    if (pixels.width == window_.width && pixels.height == window_.height)
        return;
    window_ = pixels;
    reach(frameNow());
    add("window " + sizeText(pixels));
}

void SessionRecorder::beginEvent(const std::string& line) {
    reach(frameNow());
    // The size before add is the index the event's line is about to take.
    events_.push_back(pending_.size());
    add(line);
}

void SessionRecorder::endEvent() {
    if (!events_.empty())
        events_.pop_back();
}

void SessionRecorder::addAnswer(std::string line) {
    if (!events_.empty()) {
        // The event line moves down one place, so its index follows, and several answers keep the
        // order they were given in. Outer events stand earlier in pending_ and keep their indices.
        pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(events_.back()), std::move(line));
        ++events_.back();
        return;
    }
    // During frame n the answer must be known before the replay runs that frame.
    const std::uint64_t now = frameNow();
    // In frame 15 with written_ at 12 this adds `frames 2`, then the answer; the next input at
    // frame 15 puts `frames 1` before itself.
    reach(inFrame_ && now > 0 ? now - 1 : now);
    add(std::move(line));
}

void SessionRecorder::adAvailable(const std::string& name, bool yes) {
    // A name not seen before counts as unavailable, as in a new ScriptedAdKit, so a first answer
    // of false writes nothing.
    auto [it, fresh] = available_.try_emplace(name, false);
    if (it->second == yes)
        return;
    it->second = yes;
    addAnswer("ad available " + name + (yes ? " true" : " false"));
}

void SessionRecorder::adBannerHeight(int pixels) {
    if (pixels == bannerHeight_)
        return;
    bannerHeight_ = pixels;
    addAnswer("ad height " + std::to_string(pixels));
}

void SessionRecorder::storeHas(const std::string& key, const std::string& type, const std::string& value) {
    addAnswer("store has " + key + " " + type + " " + value);
}

void SessionRecorder::frameBegins() {
    inFrame_ = true;
}

void SessionRecorder::frameEnded() {
    inFrame_ = false;
    // While an event is open, events_ holds indices into pending_, and writing out would clear the
    // lines they point to.
    if (!events_.empty())
        return;
    // With written_ at 120, a quiet stretch gets `frames 60` at frame 180.
    if (pending_.empty() && frameNow() >= written_ + kIdleFramesPerLine)
        reach(frameNow());
    writeOut();
}

void SessionRecorder::writeOut() {
    if (pending_.empty())
        return;
    std::string text;
    for (const std::string& line : pending_)
        text += line + "\n";
    pending_.clear();
    if (out_.write)
        out_.write(text);
    if (out_.flush)
        out_.flush();
}

void SessionRecorder::finish() {
    if (finished_)
        return;
    finished_ = true;
    events_.clear();
    reach(frameNow());
    writeOut();
}

} // namespace common
