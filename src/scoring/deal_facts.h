// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/deal_facts: what the game knows about a deal beyond its number, stored with every
// game of the history: its grade and whether it is the deal of the day. Until the grading of
// deals is part of the game, the answer is "" and false.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct DealFacts {
    std::string grade;   // "" when the deal has no grade
    bool daily = false;  // the deal of the day
};

// The facts of a deal of `variant` suits; none known for a deal without a number.
DealFacts FactsOfDeal(int variant, std::optional<std::uint32_t> deal);
