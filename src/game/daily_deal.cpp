// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/daily_deal.h"

#include <cstdio>

#include "game/deal_grades.h"
#include "game/deal_number.h"
#include "game/general.h"
#include "game/winnable_deals.h"
#include "log/debug.h"
#include "platform/date_time.h"
#include "ui/preferences.h"

namespace {

// Picks a solved deal for a local date and variant, requests it as the next game and keeps the
// streak of days won. Dates are handled as day numbers, so yesterday is simply one less. Start
// stores day, suits and number in the preferences; CurrentIsDaily compares the table with them,
// and GameWon uses them to lengthen the streak. The streak arrays have one slot per variant: 0 for
// one suit, 1 for two, 2 otherwise.
int VariantIndex(int suits) {
    return suits == 1 ? 0 : suits == 2 ? 1 : 2;
}

// A fixed mix of 64 bits (the finaliser of splitmix64): neighbouring days land far apart.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

void CivilFromDays(int z, int& year, int& month, int& day) {
    // Moves the origin to 1 March of year 0. Years that begin in March have the leap day at their
    // end, so month lengths need no leap case.
    z += 719468;
    // Rounds down for negative days too: -1 gives era -1, which keeps doe within 0 to 146096.
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    // Takes the leap days out before dividing. The last term keeps day 146096 in year 399; without
    // it the result would be 400.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Day 306 gives mp 10, hence month 1 and day 1: 1 January, which
    // belongs to the next calendar year.
    const int mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = yoe + era * 400 + (month <= 2);
}

}  // namespace

// The inverse of CivilFromDays. For 1 January 1970 the year becomes 1969, era 4, yoe 369, doy 306
// and doe 135080, which adds up to 0. A day past the month's end runs on into the next month.
int DailyDeal::DayNumber(int year, int month, int day) {
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int DailyDeal::Today() {
    const platform::LocalDateTime now = platform::LocalDateTime::Now();
    return DayNumber(now.year, now.month, now.day);
}

std::string DailyDeal::DateText(int day) {
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    int y = 0, m = 0, d = 0;
    CivilFromDays(day, y, m, d);
    return std::to_string(d) + " " + months[m - 1] + " " + std::to_string(y);
}

std::string DailyDeal::IsoDate(int day) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(day, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

bool DailyDeal::ParseDate(const std::string& text, int& day) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The scan widths are only upper limits, so the length and dash positions are tested as well;
    // a count of 4 would mean trailing text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return false;
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    const int number = DayNumber(y, m, d);
    // Writing the date back also rejects blanks or signs that the scan accepts, as in "2026-
    // 1-05".
    if (IsoDate(number) != text) return false;  // 31 February and the like
    day = number;
    return true;
}

std::optional<std::uint32_t> DailyDeal::Number(int day, int suits) {
    std::vector<std::uint32_t> deals = DealGrades::With(suits, Grade::Medium);
    if (deals.empty()) {
        const std::span<const std::uint32_t> shipped = WinnableDeals::Shipped(suits);
        deals.assign(shipped.begin(), shipped.end());
    }
    if (deals.empty()) return std::nullopt;
    // Multiplying by 8 leaves the low three bits for the suits (1, 2 or 4), so each pair of day
    // and variant is mixed from a different value.
    const std::uint64_t mixed = Mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(day)) * 8 +
                                    static_cast<std::uint64_t>(suits));
    return deals[static_cast<std::size_t>(mixed % deals.size())];
}

bool DailyDeal::Start(int suits) {
    const int today = Today();
    const std::optional<std::uint32_t> number = Number(today, suits);
    if (!number) {
        Debug::LogWarning("No deal of the day: the variant ships no solved deal");
        return false;
    }
    // The starting date is kept, so a game won after midnight still counts for the day it was
    // started.
    Preferences::DailyGameDay = today;
    Preferences::DailyGameSuits = suits;
    Preferences::DailyGameNumber = *number;
    Preferences::Save();
    Debug::Log("Deal of the day " + IsoDate(today) + ": " + std::to_string(*number));
    DealNumber::Requested = *number;
    return true;
}

bool DailyDeal::CurrentIsDaily() {
    return General::ChosenGame > 0 && Preferences::DailyGameDay != 0 &&
           General::ChosenGame == Preferences::DailyGameSuits && DealNumber::Current &&
           *DealNumber::Current == Preferences::DailyGameNumber;
}

int DailyDeal::Streak(int suits) {
    const int v = VariantIndex(suits);
    const int last = Preferences::DailyLastWon[v];
    // A last win of 0 means none yet. A streak of 5 last won on day 100 still shows 5 on day 101
    // and 0 on day 102.
    return last && last >= Today() - 1 ? Preferences::DailyStreak[v] : 0;
}

void DailyDeal::GameWon(int suits, bool byDemo) {
    if (byDemo || !CurrentIsDaily() || suits != Preferences::DailyGameSuits) return;
    const int v = VariantIndex(suits);
    const int day = Preferences::DailyGameDay;
    int& last = Preferences::DailyLastWon[v];
    int& streak = Preferences::DailyStreak[v];
    if (last >= day) return;  // won already on that date (or a later one)
    // Only a win for the day directly before continues the streak; a gap or a first win starts
    // again at 1.
    streak = last && last == day - 1 ? streak + 1 : 1;
    last = day;
    Debug::Log("Deal of the day won; streak " + std::to_string(streak));
    Preferences::Save();
}
