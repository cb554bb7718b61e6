// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

// Converts between dates and day numbers, reads and writes ISO dates, and supplies and formats the
// local time. DayNumber and CivilDate are inverses built on 400-year eras of 146097 days;
// ParseIsoDate uses both to check its input. Now reads the system clock unless a fixed time is set
// in the static shared with SetNowForTesting.
int DayNumber(int year, int month, int day) {
    // Years are counted from March, so a leap day falls at the end and shifts no later month.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // belongs to era -1.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    // Day of the March-based year: 1 January gives (153 * 10 + 2) / 5 = 306.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, which makes the latter day 0.
    return era * 146097 + doe - 719468;
}

void CivilDate(int z, int& year, int& month, int& dayOfMonth) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year stays in its
    // year.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    dayOfMonth = doy - (153 * mp + 2) / 5 + 1;
    // Month index 0 is March, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    month = mp < 10 ? mp + 3 : mp - 9;
    year = yoe + era * 400 + (month <= 2);
}

std::string IsoDate(int day) {
    int y = 0, m = 0, d = 0;
    CivilDate(day, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

bool ParseIsoDate(const std::string& text, int& day) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return false;
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    const int number = DayNumber(y, m, d);
    // Formatting the number back also rejects blanks that sscanf skips: "2026-12- 4" comes back as
    // "2026-12-04".
    if (IsoDate(number) != text) return false;  // 31 February and the like
    day = number;
    return true;
}
namespace {
std::optional<LocalDateTime>& Fixed() {
    static std::optional<LocalDateTime> fixed;
    return fixed;
}
}  // namespace

LocalDateTime LocalDateTime::Now() {
    if (Fixed()) return *Fixed();
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count() % 1'000'000;
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    // Before 1970 the remainder can be negative; adding a second's worth keeps ticks within 0 to
    // 9999999.
    t.ticks = static_cast<int>((micros < 0 ? micros + 1'000'000 : micros) * 10);
    return t;
}

void LocalDateTime::SetNowForTesting(std::optional<LocalDateTime> fixed) {
    Fixed() = fixed;
}

std::string LocalDateTime::Format(const std::string& pattern) const {
    std::string out;
    char buffer[16];
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        auto number = [&](int value, int width) {
            std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
            out += buffer;
        };
        switch (c) {
            case 'y':
                // The run length is a minimum width, so "yy" still prints 2026 in full.
                number(year, static_cast<int>(run));
                break;
            case 'M':
                number(month, 2);
                break;
            case 'd':
                number(day, 2);
                break;
            case 'h':
                // Hours 0 and 12 both print as 12, and 13 prints as 01.
                number(hour % 12 == 0 ? 12 : hour % 12, 2);
                break;
            case 'H':
                number(hour, 2);
                break;
            case 'm':
                number(minute, 2);
                break;
            case 's':
                number(second, 2);
                break;
            case 'f': {
                std::snprintf(buffer, sizeof buffer, "%07d", ticks);
                // Cuts the zero-padded digits without rounding: 50000 ticks under "fff" give
                // "005".
                out.append(buffer, run > 7 ? 7 : run);
                break;
            }
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace platform
