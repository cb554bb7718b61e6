// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/deal_facts.h"

#include "game/deal_grades.h"
#include "ui/preferences.h"

DealFacts FactsOfDeal(int variant, std::optional<std::uint32_t> deal) {
    DealFacts facts;
    if (!deal) return facts;
    if (const std::optional<Grade> grade = DealGrades::Of(variant, *deal))
        facts.grade = DealGrades::Name(*grade);
    // The deal of the day in play (of the date it was started on), in its own variant.
    facts.daily = Preferences::DailyGameDay != 0 && variant == Preferences::DailyGameSuits &&
                  *deal == Preferences::DailyGameNumber;
    return facts;
}
