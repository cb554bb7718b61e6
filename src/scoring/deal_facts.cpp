// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/deal_facts.h"

#include "game/deals/deal_grades.h"

namespace {
// Gathers a deal's grade and its daily flag. The flag comes from a check installed through
// SetDailyDealCheck; while this pointer is null, no deal counts as daily.
bool (*dailyCheck)(int, std::uint32_t) = nullptr;
}

void SetDailyDealCheck(bool (*check)(int variant, std::uint32_t deal)) {
    dailyCheck = check;
}

DealFacts FactsOfDeal(int variant, std::optional<std::uint32_t> deal) {
    DealFacts facts;
    if (!deal) return facts;
    if (const std::optional<Grade> grade = DealGrades::Of(variant, *deal))
        facts.grade = DealGrades::Name(*grade);
    facts.daily = dailyCheck && dailyCheck(variant, *deal);
    return facts;
}
