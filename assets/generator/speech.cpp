// Spoken praise: espeak-ng says the words into a WAV file, which is trimmed, levelled and fitted
// to the sound's length. Called without a shell; the words are one argument.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "manifest.h"
#include "sound.h"

extern char** environ;

namespace assetgen {
namespace {

// Starts args[0], found through PATH, and waits for it with its output discarded. True only for a
// normal exit with code 0; otherwise why says what went wrong. argv borrows the strings in args,
// which must outlive the call.
bool run(const std::vector<std::string>& args, std::string& why) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end in a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, so strerror takes failed and not errno.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        why = args[0] + " cannot be started (" + std::strerror(failed) +
              "); scripts/install-deps.sh installs it";
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait; retrying keeps the child from being left unreaped.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = args[0] + " failed";
        return false;
    }
    return true;
}

// Reads a little-endian number from the highest byte down: bytes 0x22 0x56 give 0x5622, 22050. The
// unsigned cast stops bytes above 0x7f from sign-extending. The range must lie inside b.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + std::size_t(i)]);
    return v;
}

// 16-bit PCM WAV, mono or the first channel, resampled to our rate.
std::vector<float> readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return {};
    std::uint32_t rate = 0, channels = 0, bits = 0;
    // Walks the chunks in file order. The format has to come before the data, since data is
    // decoded only once bits, channels and rate are known.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        std::size_t size = le(b, at + 4, 4);
        const std::size_t body = at + 8;
        // espeak-ng streams to the file and may leave the data size open.
        if (id == "data" && (size == 0 || size == 0xffffffffu || body + size > b.size()))
            size = b.size() - body;
        if (id == "fmt " && size >= 16) {
            channels = le(b, body + 2, 2);
            rate = le(b, body + 4, 4);
            bits = le(b, body + 14, 2);
        } else if (id == "data" && bits == 16 && channels >= 1 && rate > 0) {
            const std::size_t frames = size / (2 * channels);
            std::vector<float> out;
            // Source frames per output sample: a 44100 Hz file gives 2, so every second frame is
            // read.
            const double step = double(rate) / kSampleRate;
            for (double t = 0; t < double(frames - 1); t += step) {
                // Linear interpolation: t = 2.25 mixes 0.75 of frame 2 with 0.25 of frame 3.
                const auto i = std::size_t(t);
                const double k = t - double(i);
                auto sample = [&](std::size_t n) {
                    return double(std::int16_t(le(b, body + n * 2 * channels, 2))) / 32768.0;
                };
                out.push_back(float(sample(i) * (1 - k) + sample(i + 1) * k));
            }
            return out;
        }
        // Chunks are padded to an even length, and the pad byte is not counted in size.
        at = body + size + (size & 1);
    }
    return {};
}

void trimSilence(std::vector<float>& s) {
    auto loud = [](float v) { return std::abs(v) > 0.01f; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    // base() of the reverse iterator is one past the last loud sample, the end the range needs. If
    // nothing is louder than 0.01, first is the end and last the beginning, so the result is
    // empty.
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    s = first < last ? std::vector<float>(first, last) : std::vector<float>{};
}

} // namespace

// Speaks at 150, 195, 240, 285 and 330 until the trimmed voice fits. If none does, or a faster run
// cannot be made, the latest voice is kept and cut to length. An empty result, not a filled why,
// therefore marks failure.
std::vector<float> speak(const std::string& words, double seconds, double,
                         const std::filesystem::path& scratch, std::string& why) {
    // A bright, friendly voice; each file a little different in pitch, from its words.
    const int pitch = 55 + int(nameSeed(words) % 25);
    const auto length = std::size_t(std::lround(seconds * kSampleRate));
    std::vector<float> voice;
    for (int speed = 150; speed <= 330; speed += 45) {
        if (!run({"espeak-ng", "-v", "en-us+f3", "-p", std::to_string(pitch), "-s", std::to_string(speed),
                  "-w", scratch.string(), words},
                 why))
            break;
        voice = readWav(scratch);
        trimSilence(voice);
        if (voice.empty()) {
            why = "espeak-ng said nothing for \"" + words + "\"";
            break;
        }
        // The breath is 1102 samples, 50 ms.
        if (voice.size() + kSampleRate / 20 <= length)
            break; // fits, with a breath after it
    }
    std::error_code ec;
    // The error_code form does not throw if the file was never written.
    std::filesystem::remove(scratch, ec);
    if (voice.empty())
        return {};
    const float peak =
        std::max(0.01f, std::abs(*std::max_element(voice.begin(), voice.end(), [](float a, float b) {
                     return std::abs(a) < std::abs(b);
                 })));
    std::vector<float> out(length, 0.0f);
    const std::size_t n = std::min(voice.size(), length);
    for (std::size_t i = 0; i < n; ++i) {
        // Levelled; the last 20 ms fade in case the words had to be cut.
        const float fade = std::min(1.0f, float(n - i) / float(kSampleRate / 50));
        // Dividing by the peak puts the loudest sample at 0.85 before the fade; whatever the voice
        // does not reach stays silent.
        out[i] = voice[i] / peak * 0.85f * fade;
    }
    return out;
}

} // namespace assetgen
