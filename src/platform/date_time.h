// SPDX-License-Identifier: GPL-3.0-or-later
// platform/date_time: the local date and time, formatted with a pattern.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Days since 1970-01-01 in the proleptic Gregorian calendar.
int DayNumber(int year, int month, int day);
// "2026-12-24" for a day number.
std::string IsoDate(int day);
// Reads "2026-12-24" (a real date, 1970 to 9999); false for anything else, `day` unchanged.
bool ParseIsoDate(const std::string& text, int& day);
// The year, month and day of a day number.
void CivilDate(int day, int& year, int& month, int& dayOfMonth);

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
