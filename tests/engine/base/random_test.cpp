// The game's random draws are worked out by the engine, the same on every platform, so a session
// recorded in a browser replays natively. Here, where the C library is glibc and the standard
// library libstdc++, they must give exactly what those give: the recorded sessions stay valid.
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

#include "engine/base/random.h"

namespace {

#if defined(__GLIBC__) && defined(__GLIBCXX__)
TEST(PortableRandom, DrawsWhatGlibcAndLibstdcxxDraw) {
    for (std::uint32_t seed : {0u, 1u, 7u, 12345u, 2147483647u, 2147483648u, 4294967295u}) {
        engine::seedRandom(seed);
        std::srand(seed);
        std::mt19937 twister(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(engine::randomC(), std::rand()) << "seed " << seed << ", draw " << i;
            const int low = i % 7 - 3, high = i % 5 == 0 ? INT32_MAX : low + i % 13;
            ASSERT_EQ(engine::randomInt(low, high), std::uniform_int_distribution<int>(low, high)(twister))
                << "seed " << seed << ", [" << low << ", " << high << "]";
            const float a = engine::randomFloat(-1.0f, 1.0f);
            const float b = std::uniform_real_distribution<float>(-1.0f, 1.0f)(twister);
            ASSERT_EQ(a, b) << "seed " << seed << ", draw " << i;
        }
        // The whole range of int takes a draw as it is.
        EXPECT_EQ(engine::randomInt(INT32_MIN, INT32_MAX),
                  std::uniform_int_distribution<int>(INT32_MIN, INT32_MAX)(twister));
    }
}
#endif

} // namespace
