// platform/random: the one process-wide pseudo-random generator, seeded once.
#pragma once

#include <cstdint>

namespace platform {

class Random {
public:
    // Seeds the generator; with no call before the first draw it is seeded from the clock.
    static void Seed(std::uint64_t seed);
    // A uniformly drawn integer from minInclusive to maxInclusive.
    static int Range(int minInclusive, int maxInclusive);
    // Back to the unseeded state (test support).
    static void Reset();
};

}  // namespace platform
