#include "engine/base/random.h"

#include <cstdlib>
#include <utility>

namespace engine {

std::mt19937& randomEngine() {
    static std::mt19937 engine; // default seed 5489, so a run is repeatable until someone seeds it
    return engine;
}

int randomInt(int low, int high) {
    if (low > high) {
        std::swap(low, high);
    }
    return std::uniform_int_distribution<int>(low, high)(randomEngine());
}

void seedRandom(std::uint32_t seed) {
    randomEngine().seed(seed);
    std::srand(seed);
}

} // namespace engine
