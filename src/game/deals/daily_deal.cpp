// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/deals/daily_deal.h"

#include <algorithm>
#include <numeric>

#include "game/controller/general.h"
#include "game/deals/deal_grades.h"
#include "game/deals/deal_number.h"
#include "game/deals/winnable_deals.h"
#include "log/debug.h"
#include "platform/date_time.h"
#include "save/preferences.h"

namespace {

// No deal of the day comes back within this many consecutive days of its variant.
constexpr std::size_t DaysWithoutRepeat = 366;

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

}  // namespace

int DailyDeal::DayNumber(int year, int month, int day) {
    return platform::DayNumber(year, month, day);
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
    platform::CivilDate(day, y, m, d);
    return std::to_string(d) + " " + months[m - 1] + " " + std::to_string(y);
}

std::string DailyDeal::IsoDate(int day) {
    return platform::IsoDate(day);
}

bool DailyDeal::ParseDate(const std::string& text, int& day) {
    return platform::ParseIsoDate(text, day);
}

std::optional<std::uint32_t> DailyDeal::Number(int day, int suits) {
    std::vector<std::uint32_t> deals = DealGrades::With(suits, Grade::Medium);
    // Fewer Medium deals than days in a year would have to repeat within one: then any solved
    // deal of the variant.
    const std::span<const std::uint32_t> shipped = WinnableDeals::Shipped(suits);
    if (deals.size() < DaysWithoutRepeat && shipped.size() > deals.size())
        deals.assign(shipped.begin(), shipped.end());
    if (deals.empty()) return std::nullopt;
    // The day walks the list with a fixed stride prime to its length, from a place fixed per
    // variant: any run of as many consecutive days as the list is long gets as many different
    // deals, and neighbouring days land far apart.
    const std::uint64_t n = deals.size();
    const std::uint64_t start = Mix(static_cast<std::uint64_t>(suits)) % n;
    std::uint64_t stride = Mix(static_cast<std::uint64_t>(suits) * 8 + 1) % n;
    stride = std::max<std::uint64_t>(stride, 1);
    while (std::gcd(stride, n) != 1) stride = stride % n + 1;
    const std::int64_t length = static_cast<std::int64_t>(n);
    const std::uint64_t d = static_cast<std::uint64_t>((day % length + length) % length);
    return deals[static_cast<std::size_t>((start + d * stride) % n)];
}

bool DailyDeal::Start(int suits) {
    const int today = Today();
    const std::optional<std::uint32_t> number = Number(today, suits);
    if (!number) {
        Debug::LogWarning("No deal of the day: the variant ships no solved deal");
        return false;
    }
    Preferences::DailyGameDay() = today;
    Preferences::DailyGameSuits() = suits;
    Preferences::DailyGameNumber() = *number;
    Preferences::Save();
    Debug::Log("Deal of the day " + IsoDate(today) + ": " + std::to_string(*number));
    DealNumber::Requested() = *number;
    return true;
}

bool DailyDeal::InPlay(int suits, std::uint32_t number) {
    return Preferences::DailyGameDay() != 0 && suits == Preferences::DailyGameSuits() &&
           number == Preferences::DailyGameNumber();
}

bool DailyDeal::CurrentIsDaily() {
    return General::ChosenGame() > 0 && DealNumber::Current() &&
           InPlay(General::ChosenGame(), *DealNumber::Current());
}

int DailyDeal::Streak(int suits) {
    const int v = VariantIndex(suits);
    const int last = Preferences::DailyLastWon()[v];
    return last && last >= Today() - 1 ? Preferences::DailyStreak()[v] : 0;
}

void DailyDeal::GameWon(int suits, std::uint32_t number, bool byDemo) {
    if (byDemo || !InPlay(suits, number)) return;
    const int v = VariantIndex(suits);
    const int day = Preferences::DailyGameDay();
    int& last = Preferences::DailyLastWon()[v];
    int& streak = Preferences::DailyStreak()[v];
    if (last >= day) return;  // won already on that date (or a later one)
    streak = last && last == day - 1 ? streak + 1 : 1;
    last = day;
    Debug::Log("Deal of the day won; streak " + std::to_string(streak));
    Preferences::Save();
}
