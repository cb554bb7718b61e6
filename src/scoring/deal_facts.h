// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/deal_facts: what the game knows about a deal beyond its number, stored with every
// game of the history: its grade ("Easy", "Medium", "Hard", from game/deal_grades) and whether
// it is the deal of the day on the table (game/daily_deal, kept in preferences.xml).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct DealFacts {
    std::string grade;   // "" when the deal has no grade
    bool daily = false;  // the deal of the day
};

// Who tells whether a deal is the deal of the day in play (the coach hands it in as it starts;
// none: no deal is).
void SetDailyDealCheck(bool (*check)(int variant, std::uint32_t deal));
// The facts of a deal of `variant` suits; none known for a deal without a number.
DealFacts FactsOfDeal(int variant, std::optional<std::uint32_t> deal);
