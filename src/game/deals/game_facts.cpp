// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/deals/game_facts.h"

#include "game/controller/general.h"
#include "game/deals/daily_deal.h"
#include "game/deals/deal_number.h"

// Answers questions about the game on the table by passing its variant and deal number to the
// grade and daily deal lookups.
std::optional<Grade> GameFacts::CurrentGrade() {
    if (General::ChosenGame() <= 0 || !DealNumber::Current()) return std::nullopt;
    return DealGrades::Of(General::ChosenGame(), *DealNumber::Current());
}

bool GameFacts::CurrentIsDaily() {
    return DailyDeal::CurrentIsDaily();
}
