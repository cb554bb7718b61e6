// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/deal_facts.h"

DealFacts FactsOfDeal(int /*variant*/, std::optional<std::uint32_t> /*deal*/) {
    return {};
}
