// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/counter_limits: the ranges that points, moves, game times and the statistics stay
// within. Values read from a file are clamped into them, and the counters saturate at their
// ends instead of overflowing; no real game comes near them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/time_span.h"

namespace counter_limits {

constexpr int MaxCount = 10'000'000;  // points and moves within ±MaxCount
constexpr std::int64_t MaxGameTimeTicks = 100'000LL * platform::TimeSpan::TicksPerHour;

// The value within ±MaxCount.
constexpr int Clamp(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -MaxCount, MaxCount));
}
// a + b within ±MaxCount, without overflowing on the way.
constexpr int Add(int a, long long b) {
    return Clamp(static_cast<long long>(a) +
                 std::clamp<long long>(b, -2LL * MaxCount, 2LL * MaxCount));
}
// A count that cannot be negative (games played, streaks): within 0 and MaxCount.
constexpr int ClampCount(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, MaxCount));
}
// A game time within 0 and 100,000 hours.
inline platform::TimeSpan Clamp(platform::TimeSpan time) {
    return platform::TimeSpan(std::clamp<std::int64_t>(time.Ticks(), 0, MaxGameTimeTicks));
}

}  // namespace counter_limits
