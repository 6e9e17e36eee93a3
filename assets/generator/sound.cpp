/*
 * Synthesises short sound effects from sine waves, filtered noise and simple envelopes, then packs
 * samples into WAV bytes. synthesize sizes a zeroed buffer, looks the kind up in a table, and lets
 * that kind's generator fill the buffer through a function pointer. One seeded Noise is handed to
 * the generator, so the same arguments repeat the same sound. One-shot kinds then get edge ramps,
 * while looping kinds must arrange their own seam. Clamping comes last, because overlapping notes
 * may add up past full scale, and encodeWav relies on that range.
 */
#include "sound.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>

namespace assetgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<float>;

struct Noise {
    std::mt19937 rng;
    // The 32-bit draw is divided by 2^31 and shifted, giving -1 up to just below 1. Each call
    // advances the generator, so adding or dropping a call changes all later noise for that seed.
    double next() { return double(rng()) / 2147483648.0 - 1.0; }
};

// Two-pole resonant band-pass (state-variable filter).
struct BandPass {
    // State carried from one sample to the next: use one filter per signal and step it once per
    // sample, in order.
    double low = 0, band = 0;
    double step(double in, double hz, double q) {
        // The centre is capped at a sixth of the sample rate, 3675 Hz, where f reaches 2 * sin(pi
        // / 6) = 1. Higher requests are treated as 3675 Hz.
        const double f = 2 * std::sin(std::numbers::pi * std::min(hz, kSampleRate / 6.0) / kSampleRate);
        low += f * band;
        const double high = in - low - band / q;
        band += f * high;
        return band;
    }
};

// Three partials at uneven ratios give the metallic colour. The outer decay multiplies the inner
// ones, so the upper partials fade two and three times as fast: with decay 4 the rates are 4, 8
// and 12. The sum stays within 1.6, which callers scale down.
double bell(double t, double hz, double decay) {
    return std::exp(-t * decay) *
           (std::sin(kTwoPi * hz * t) + 0.4 * std::sin(kTwoPi * hz * 2.76 * t) * std::exp(-t * decay) +
            0.2 * std::sin(kTwoPi * hz * 5.4 * t) * std::exp(-t * decay * 2));
}

void tap(Samples& out, double hz, Noise& noise, std::uint32_t) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // A noise burst over the first 4 ms, about 88 samples, falling linearly to nothing, gives
        // the tap its attack.
        const double click = t < 0.004 ? noise.next() * (1 - t / 0.004) : 0;
        out[i] = float(0.6 * std::exp(-t * 60) * std::sin(kTwoPi * hz * t) + 0.5 * click);
    }
}

void chime(Samples& out, double hz, Noise&, std::uint32_t) {
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = float(0.5 * bell(double(i) / kSampleRate, hz, 4));
}

void arpeggio(Samples& out, double hz, Noise&, std::uint32_t) {
    static constexpr double steps[] = {1.0, 1.25, 1.5, 2.0, 2.5};
    const double total = double(out.size()) / kSampleRate;
    // Five notes start a sixth of the length apart, so the last begins at 4/6 and keeps a third of
    // the sound to ring out. Notes overlap, hence the += into the zeroed buffer.
    const double gap = total / 6;
    for (int n = 0; n < 5; ++n) {
        const auto start = std::size_t(n * gap * kSampleRate);
        for (std::size_t i = start; i < out.size(); ++i) {
            const double t = double(i - start) / kSampleRate;
            out[i] += float(0.25 * bell(t, hz * steps[n], 7));
        }
    }
}

void voice(Samples& out, double hz, Noise&, std::uint32_t seed) {
    // A glottal sawtooth through two moving formants: a cheerful "yay"-like chirp.
    const double rise = 1.2 + double(seed % 5) * 0.1;
    const double total = double(out.size()) / kSampleRate;
    BandPass f1, f2;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double u = t / total;
        // Pitch starts and ends at hz and peaks at hz * rise midway; at 260 Hz with rise 1.6 the
        // top is 416 Hz.
        const double pitch = hz * (1 + (rise - 1) * std::sin(std::numbers::pi * u));
        // Phase is accumulated because the pitch moves: computing it as pitch times t would bend
        // the frequency wrongly. Wrapping to 0..1 keeps the sawtooth in -1..1.
        phase += pitch / kSampleRate;
        phase -= std::floor(phase);
        const double saw = 2 * phase - 1;
        const double a1 = 500 + 300 * u, a2 = 1000 + 1000 * (1 - std::abs(2 * u - 1));
        // The envelope reaches zero at u = 1 / 1.1, leaving about the last 9% silent.
        const double env = std::sin(std::numbers::pi * std::min(u * 1.1, 1.0));
        out[i] = float(env * (0.5 * f1.step(saw, a1, 5) + 0.35 * f2.step(saw, a2, 7)));
    }
}

void loop(Samples& out, double hz, Noise& noise, std::uint32_t) {
    // Noise and hum whose cycles fit the length exactly; the last stretch is cross-faded into
    // the start so the file loops without a click.
    const std::size_t n = out.size();
    const double seconds = double(n) / kSampleRate;
    // The hum is moved to the nearest pitch with a whole number of cycles, at least one: 110 Hz
    // over 1.504 s is 165.44 cycles, so it becomes 165 cycles at about 109.7 Hz. Its octave then
    // fits as well.
    const double hum = std::max(1.0, std::round(hz * seconds)) / seconds;
    const std::size_t fade = std::min<std::size_t>(n / 4, kSampleRate / 10);
    std::vector<double> raw(n + fade);
    BandPass filter;
    for (auto& v : raw)
        v = filter.step(noise.next(), 900, 0.7);
    for (std::size_t i = 0; i < n; ++i) {
        double v = raw[i];
        if (i < fade) {
            const double k = double(i) / double(fade);
            // At i = 0 this is raw[n], the noise that directly follows raw[n - 1] at the end of
            // the file, so the seam is continuous. By i = fade it has become plain raw[i].
            v = raw[i] * k + raw[n + i] * (1 - k);
        }
        const double t = double(i) / kSampleRate;
        out[i] = float(0.35 * v + 0.25 * std::sin(kTwoPi * hum * t) + 0.1 * std::sin(kTwoPi * hum * 2 * t));
    }
}

void music(Samples& out, double hz, Noise&, std::uint32_t seed) {
    // A major-key tune of eighth notes over a bass line; the notes fit the length so it loops.
    static constexpr int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};
    static constexpr int tune[] = {0, 2, 4, 2, 4, 5, 4, 2, 0, 2, 4, 7, 6, 4, 2, 4,
                                   5, 4, 2, 0, 2, 4, 5, 7, 9, 7, 5, 4, 2, 1, 2, 0};
    static constexpr int bass[] = {0, -3, -4, -5, 0, -3, -5, 0};
    const std::size_t n = out.size();
    const std::size_t notes = 32;
    // Rounded down, so up to 31 samples at the end stay zero: 220500 samples give notes of 6890
    // and 20 left over.
    const std::size_t len = n / notes;
    for (std::size_t k = 0; k < notes; ++k) {
        // The seed starts the tune 0, 1 or 2 notes in. Every tune entry must be a valid index into
        // scale, 0 to 9.
        const int degree = tune[(k + seed % 3) % 32];
        const double f = hz * std::pow(2.0, scale[degree] / 12.0);
        const double fb = hz / 2 * std::pow(2.0, bass[(k / 4) % 8] / 12.0);
        for (std::size_t j = 0; j < len && k * len + j < n; ++j) {
            const double t = double(j) / kSampleRate;
            // A 5 ms attack and a fade over the last 200 samples bring each note to near zero at
            // its borders, where the oscillator phase restarts.
            const double env =
                std::min(1.0, t * 200) * std::exp(-t * 5) * std::min(1.0, double(len - j) / 200.0);
            const double tri = 2 / std::numbers::pi * std::asin(std::sin(kTwoPi * f * t));
            // Bass time runs on across four melody notes, since the bass changes only every fourth
            // one; restarting it per note would break the tone.
            const double bt = double((k % 4) * len + j) / kSampleRate;
            const double benv = std::min(1.0, double((k % 4) * len + j) / 200.0) *
                                std::min(1.0, double(4 * len - (k % 4) * len - j) / 200.0);
            out[k * len + j] = float(0.3 * env * tri + 0.18 * benv * std::sin(kTwoPi * fb * bt));
        }
    }
}

void whoosh(Samples& out, double hz, Noise& noise, std::uint32_t) {
    BandPass filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double u = double(i) / double(out.size());
        // The band sweeps from half to three times hz, 300 to 1800 Hz at the default 600.
        const double centre = hz * (0.5 + 2.5 * u);
        out[i] = float(0.9 * std::sin(std::numbers::pi * u) * filter.step(noise.next(), centre, 1.5));
    }
}

void rub(Samples& out, double hz, Noise& noise, std::uint32_t) {
    BandPass filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // Five strokes a second. Squaring the stroke sharpens the gaps between them, and the same
        // value lifts the filter by up to 30% at the height of each.
        const double stroke = 0.5 + 0.5 * std::sin(kTwoPi * 5 * t);
        out[i] = float(0.9 * stroke * stroke * filter.step(noise.next(), hz * (1 + 0.3 * stroke), 1.2));
    }
}

// Knocks of a hammer on metal: a thud low down, a short ring on top, two or three blows.
void knock(Samples& out, double hz, Noise& noise, std::uint32_t seed) {
    const double total = double(out.size()) / kSampleRate;
    const int blows = total > 0.4 ? 3 : (total > 0.2 ? 2 : 1);
    const double gap = total / blows;
    BandPass body;
    for (int b = 0; b < blows; ++b) {
        const auto start = std::size_t(double(b) * gap * kSampleRate);
        // Neighbouring blows get different ring ratios from 4.1, 4.3 and 4.5, with the seed
        // choosing which comes first.
        const double ring = hz * (4.1 + 0.2 * double((seed + unsigned(b)) % 3));
        for (std::size_t i = start; i < out.size(); ++i) {
            const double t = double(i - start) / kSampleRate;
            const double thud =
                std::exp(-t * 45) * std::sin(kTwoPi * hz * t * (1 - 0.3 * std::min(t * 20, 1.0)));
            const double crack = t < 0.006 ? body.step(noise.next(), 2500, 1.5) * (1 - t / 0.006) : 0;
            out[i] +=
                float(0.7 * thud + 0.25 * std::exp(-t * 30) * std::sin(kTwoPi * ring * t) + 0.6 * crack);
        }
    }
}

// A steady hiss of water or air: bright noise that swells in and settles.
void hiss(Samples& out, double hz, Noise& noise, std::uint32_t) {
    BandPass filter;
    const double total = double(out.size()) / kSampleRate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double swell = std::min(1.0, t / 0.08) * std::min(1.0, (total - t) / 0.15);
        const double grain = 0.8 + 0.2 * std::sin(kTwoPi * 13 * t);
        out[i] = float(0.6 * swell * grain * (filter.step(noise.next(), hz, 0.6) + 0.25 * noise.next()));
    }
}

// 5 ms ramps keep one-shot sounds from clicking.
void ramp(std::vector<float>& out) {
    // At most 110 samples, and never over half the sound, so the two ramps cannot overlap. A
    // single sample gives edge 0 and is left alone.
    const std::size_t edge = std::min<std::size_t>(out.size() / 2, kSampleRate / 200);
    for (std::size_t i = 0; i < edge; ++i) {
        const float k = float(i) / float(edge);
        out[i] *= k;
        out[out.size() - 1 - i] *= k;
    }
}

// Each kind with its own pitch; loops get no ramps, so they join their own start without a click.
struct Kind {
    double pitch;
    bool loops;
    void (*make)(Samples& out, double hz, Noise& noise, std::uint32_t seed);
};

const Kind& kindOf(const std::string& kind) {
    static const std::map<std::string, Kind> kinds{
        {"tap", {1200, false, tap}},
        {"chime", {880, false, chime}},
        {"sparkle", {1046.5, false, arpeggio}},
        {"voice", {260, false, voice}},
        {"loop", {110, true, loop}},
        {"music", {392, true, music}},
        {"whoosh", {600, false, whoosh}},
        {"rub", {1500, false, rub}},
        {"knock", {140, false, knock}},
        {"hiss", {3200, false, hiss}},
    };
    auto it = kinds.find(kind);
    // Unknown kinds fall back to "rub", so that entry has to stay; at() would throw without it.
    return it != kinds.end() ? it->second : kinds.at("rub");
}

} // namespace

std::vector<float> synthesize(const std::string& kind, double seconds, double hz, std::uint32_t seed) {
    // At least one sample, because generators divide by the length.
    std::vector<float> out(std::max<std::size_t>(1, std::size_t(std::lround(seconds * kSampleRate))), 0.0f);
    const Kind& k = kindOf(kind);
    if (hz <= 0)
        hz = k.pitch;
    Noise noise{std::mt19937(seed)};
    k.make(out, hz, noise, seed);
    if (!k.loops)
        ramp(out);
    for (auto& v : out)
        v = std::clamp(v, -1.0f, 1.0f);
    return out;
}

// Expects samples in -1..1. One second gives 44100 data bytes after a 44-byte header, and the RIFF
// size is 44136 because it leaves out its own first 8 bytes. Values are written byte by byte, low
// byte first, whatever the host's order.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples) {
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + std::size_t(dataBytes));
    std::size_t at = 0;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at++] = std::uint8_t(v >> (8 * i));
    };
    auto u16 = [&](std::uint16_t v) {
        out[at++] = std::uint8_t(v);
        out[at++] = std::uint8_t(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out[at++] = std::uint8_t(t[i]);
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : samples)
        u16(std::uint16_t(std::int16_t(std::lround(s * 32767.0f))));
    return out;
}

} // namespace assetgen
