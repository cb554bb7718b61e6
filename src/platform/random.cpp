// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/random.h"

#include <chrono>
#include <random>

namespace platform {
namespace {

struct GeneratorState {
    std::mt19937 engine;
    bool seeded = false;                  // the engine has a seed, from Seed or from the clock
    bool explicit_ = false;               // the seed came from Seed
    std::optional<std::uint64_t> unused;  // Seed's value until the first draw
};

GeneratorState& State() {
    static GeneratorState state;
    return state;
}

std::mt19937& Engine() {
    GeneratorState& s = State();
    if (!s.seeded) {
        const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
        s.engine.seed(static_cast<std::uint32_t>(ticks));
        s.seeded = true;
    }
    return s.engine;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    State().engine.seed(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
    State().seeded = true;
    State().explicit_ = true;
    State().unused = seed;
}

void Random::Reseed(std::uint32_t seed) {
    State().engine.seed(seed);
    State().seeded = true;
    State().unused.reset();
}

bool Random::Seeded() {
    return State().explicit_;
}

std::optional<std::uint64_t> Random::UnusedSeed() {
    return State().unused;
}

int Random::Range(int minInclusive, int maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Rejection sampling, so that the same seed gives the same draws with every standard library.
    const std::uint32_t span = static_cast<std::uint32_t>(maxInclusive - minInclusive) + 1u;
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1u) % span;
    std::mt19937& engine = Engine();
    State().unused.reset();
    std::uint32_t draw;
    do {
        draw = static_cast<std::uint32_t>(engine());
    } while (draw > limit);
    return minInclusive + static_cast<int>(draw % span);
}

void Random::Reset() {
    State() = GeneratorState();
}

}  // namespace platform
