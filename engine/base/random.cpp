#include "engine/base/random.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// glibc's random() with its default state of 34 words: seeded by a Park-Miller generator, then
// r[i] = r[i - 3] + r[i - 31], the first 310 results thrown away, each result shifted right once.
class AdditiveRandom {
public:
    explicit AdditiveRandom(std::uint32_t seed) { reseed(seed); }
    void reseed(std::uint32_t seed) {
        std::int32_t word = seed == 0 ? 1 : static_cast<std::int32_t>(seed);
        state_[0] = static_cast<std::uint32_t>(word);
        for (int i = 1; i < 31; ++i) {
            // 16807 * word mod (2^31 - 1), without overflow (Schrage).
            const std::int32_t hi = word / 127773, lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0)
                word += 2147483647;
            state_[i] = static_cast<std::uint32_t>(word);
        }
        front_ = 3;
        rear_ = 0;
        for (int i = 0; i < 310; ++i)
            next();
    }
    int next() {
        state_[front_] += state_[rear_];
        const auto result = static_cast<int>(state_[front_] >> 1);
        front_ = (front_ + 1) % 31;
        rear_ = (rear_ + 1) % 31;
        return result;
    }

private:
    std::array<std::uint32_t, 31> state_{};
    int front_ = 3;
    int rear_ = 0;
};

AdditiveRandom& cRandom() {
    static AdditiveRandom generator(1); // as rand() before anyone seeds it
    return generator;
}

} // namespace

std::mt19937& randomEngine() {
    static std::mt19937 engine; // default seed 5489, so a run is repeatable until someone seeds it
    return engine;
}

int randomInt(int low, int high) {
    if (low > high) {
        std::swap(low, high);
    }
    // Lemire's multiply-and-shift with rejection, as libstdc++ draws from a 32-bit generator.
    const std::uint64_t range = std::uint64_t(std::int64_t(high) - std::int64_t(low)) + 1;
    std::mt19937& g = randomEngine();
    if (range > 0xFFFFFFFFu) {
        return static_cast<int>(static_cast<std::uint32_t>(low) + static_cast<std::uint32_t>(g()));
    }
    const auto span = static_cast<std::uint32_t>(range);
    std::uint64_t product = std::uint64_t(static_cast<std::uint32_t>(g())) * span;
    auto lowBits = static_cast<std::uint32_t>(product);
    if (lowBits < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (lowBits < threshold) {
            product = std::uint64_t(static_cast<std::uint32_t>(g())) * span;
            lowBits = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(std::int64_t(low) + std::int64_t(product >> 32));
}

float randomFloat(float low, float high) {
    // One 32-bit draw over 2^32, kept below 1 where the float rounds up, as libstdc++ does.
    float unit = static_cast<float>(static_cast<std::uint32_t>(randomEngine()())) / 4294967296.0f;
    if (unit >= 1.0f) {
        unit = std::nextafter(1.0f, 0.0f);
    }
    return unit * (high - low) + low;
}

int randomC() {
    return cRandom().next();
}

void seedRandom(std::uint32_t seed) {
    randomEngine().seed(seed);
    cRandom().reseed(seed);
}

} // namespace engine
