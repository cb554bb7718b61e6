// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/deals/winnable_deals.h"

#include <algorithm>
#include <deque>
#include <set>

#include "game/game.h"
#include "platform/random.h"

namespace {

// Gives out the deal numbers for new games from one supply per suit count, held in the game
// object. Take uses the numbers that Offer queued first, oldest first, and then falls back on
// random picks from the shipped list. Both ways enter the number in dealt, which Offer checks so
// that a number already dealt is not queued again. A suit count other than 1 or 2 uses the third
// supply.
Supply& Of(int suits) {
    return Game::Current().winnableDeals.supply[suits == 1 ? 0 : suits == 2 ? 1 : 2];
}

}  // namespace

std::span<const std::uint32_t> WinnableDeals::Shipped(int suits) {
    return SolvedDealNumbers(suits);
}

std::optional<std::uint32_t> WinnableDeals::Take(int suits) {
    Supply& supply = Of(suits);
    while (!supply.ready.empty()) {
        const std::uint32_t number = supply.ready.front();
        supply.ready.pop_front();
        if (supply.dealt.insert(number).second) return number;
    }
    const std::span<const std::uint32_t> shipped = Shipped(suits);
    if (shipped.empty()) return std::nullopt;
    // A few random tries for one not dealt yet in this run; a repeat only when they all were.
    std::uint32_t number = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        number = shipped[static_cast<size_t>(
            platform::Random::Range(0, static_cast<int>(shipped.size()) - 1))];
        if (!supply.dealt.count(number)) break;
    }
    // When all 16 tries hit dealt numbers, the last one is dealt again. The insert then fails, so
    // shippedDealt counts distinct numbers and ShippedLeft does not drop for a repeat.
    if (supply.dealt.insert(number).second) ++supply.shippedDealt;
    return number;
}

int WinnableDeals::ShippedLeft(int suits) {
    return static_cast<int>(Shipped(suits).size()) - Of(suits).shippedDealt;
}

void WinnableDeals::Offer(int suits, std::uint32_t number) {
    Supply& supply = Of(suits);
    if (static_cast<int>(supply.ready.size()) >= ReadyPerVariant || supply.dealt.count(number))
        return;
    if (std::find(supply.ready.begin(), supply.ready.end(), number) != supply.ready.end()) return;
    supply.ready.push_back(number);
}

int WinnableDeals::Ready(int suits) {
    return static_cast<int>(Of(suits).ready.size());
}

void WinnableDeals::Want(int suits) {
    Of(suits).wanted = true;
}

bool WinnableDeals::Wanted(int suits) {
    return Of(suits).wanted;
}
