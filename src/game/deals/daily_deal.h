// SPDX-License-Identifier: GPL-3.0-or-later
// game/deals/daily_deal: the deal of the day. Its number follows from the local date and the
// variant alone, so every player gets the same deal on the same date with nothing fetched:
// a Medium deal of the shipped solved list (any solved deal when none is graded), picked by
// a fixed mix of the day and the variant. Playing it again the same day deals it again. A
// won deal of the day (not one the demo played) keeps the variant's streak: the days in a
// row on which it was won. The streaks, and which deal of the day is on the table, are kept
// in preferences.xml.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class DailyDeal {
  public:
    // Days since 1970-01-01 in the proleptic Gregorian calendar.
    static int DayNumber(int year, int month, int day);
    // Today in the local calendar.
    static int Today();
    // "24 December 2026".
    static std::string DateText(int day);
    // "2026-12-24", the form the preferences file keeps; ParseDate reads it back (false for
    // anything else, the day unchanged).
    static std::string IsoDate(int day);
    static bool ParseDate(const std::string& text, int& day);

    // The deal of the day `day` for `suits` suits; none when the variant ships no solved deal.
    static std::optional<std::uint32_t> Number(int day, int suits);

    // Makes today's deal of `suits` suits the one the next new game deals, and notes it as the
    // deal of the day on the table. False when the variant has no deal of the day.
    static bool Start(int suits);
    // The game on the table is a deal of the day (of the date it was started on).
    static bool CurrentIsDaily();
    // The streak shown for the variant: the days in a row up to today or yesterday on which
    // the deal of the day was won; 0 once a day was missed.
    static int Streak(int suits);
    // Deal `number` of `suits` suits is the deal of the day in play.
    static bool InPlay(int suits, std::uint32_t number);
    // Deal `number` of `suits` suits was just won: the deal of the day in play, unless the demo
    // played it, lengthens its variant's streak, once per date.
    static void GameWon(int suits, std::uint32_t number, bool byDemo);
};
