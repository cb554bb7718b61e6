// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/deals/deal_number.h"

#include <climits>

#include "game/deals/deal_grades.h"
#include "game/deals/winnable_deals.h"
#include "game/game.h"
#include "platform/random.h"

std::optional<std::uint32_t>& DealNumber::Current() {
    return Game::Current().dealNumber.Current;
}
std::optional<std::uint32_t>& DealNumber::Requested() {
    return Game::Current().dealNumber.Requested;
}

std::uint32_t DealNumber::Prepare(int suits) {
    std::uint32_t number = 0;
    const std::optional<std::uint64_t> seed = platform::Random::UnusedSeed();
    if (!platform::Random::Seeded()) WinnableDeals::Want(suits);  // a player's run: keep some ready
    std::optional<std::uint32_t> winnable, graded;
    if (Requested()) {
        number = *Requested();
        Requested().reset();
    } else if (seed) {
        // The generator folds a seed to 32 bits this way, so this number deals the same cards.
        number = static_cast<std::uint32_t>(*seed ^ (*seed >> 32));
    } else if (!platform::Random::Seeded() && (graded = DealGrades::Take(suits))) {
        number = *graded;  // a grade was chosen in the variant choice
    } else if (!platform::Random::Seeded() && Game::Current().preferences.OnlyWinnableDeals &&
               (winnable = WinnableDeals::Take(suits))) {
        // A seeded run deals from its generator only, so that it replays.
        number = *winnable;
    } else {
        number = static_cast<std::uint32_t>(platform::Random::Range(0, INT_MAX));
    }
    platform::Random::Reseed(number);
    Current() = number;
    return number;
}

bool DealNumber::Parse(std::string_view text, std::uint32_t& number) {
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > Largest) return false;
    number = static_cast<std::uint32_t>(value);
    return true;
}
