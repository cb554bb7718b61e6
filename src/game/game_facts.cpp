// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_facts.h"

#include "game/daily_deal.h"
#include "game/deal_number.h"
#include "game/general.h"

// Answers questions about the game on the table: its grade, empty without a running game or deal
// number, and whether it is the daily deal.
std::optional<Grade> GameFacts::CurrentGrade() {
    if (General::ChosenGame() <= 0 || !DealNumber::Current()) return std::nullopt;
    return DealGrades::Of(General::ChosenGame(), *DealNumber::Current());
}

bool GameFacts::CurrentIsDaily() {
    return DailyDeal::CurrentIsDaily();
}
