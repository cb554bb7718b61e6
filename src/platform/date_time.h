// SPDX-License-Identifier: GPL-3.0-or-later
// platform/date_time: the local date and time, formatted with a pattern.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct LocalDateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;  // hour 0 to 23
    int ticks = 0;                         // fraction of the second in 100-nanosecond ticks

    // The current local time (or the fixed time set for tests).
    static LocalDateTime Now();
    // Fixes what Now returns (test support); nullopt returns to the real clock.
    static void SetNowForTesting(std::optional<LocalDateTime> fixed);

    // Pattern letters: yyyy year, MM month, dd day, hh hour 01 to 12 (no AM/PM marker),
    // HH hour 00 to 23, mm minutes, ss seconds, f to fffffff the first digits of the fraction.
    // Every other character is copied as it stands.
    std::string Format(const std::string& pattern) const;
};

}  // namespace platform
