// SPDX-License-Identifier: GPL-3.0-or-later
// platform/random: the one process-wide pseudo-random generator, seeded once.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

class Random {
  public:
    // Seeds the generator; with no call before the first draw it is seeded from the clock.
    static void Seed(std::uint64_t seed);
    // Seeds the generator for one deal without making the run a seeded one (Seeded stays
    // as it was).
    static void Reseed(std::uint32_t seed);
    // A uniformly drawn integer from minInclusive to maxInclusive.
    static int Range(int minInclusive, int maxInclusive);
    // True once Seed was called (a seeded run replays its deals); false while the generator
    // runs on its seed from the clock.
    static bool Seeded();
    // The value given to the last Seed, as long as nothing was drawn since; otherwise none.
    static std::optional<std::uint64_t> UnusedSeed();
    // Back to the unseeded state (test support).
    static void Reset();
};

}  // namespace platform
