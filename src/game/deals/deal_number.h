// SPDX-License-Identifier: GPL-3.0-or-later
// game/deals/deal_number: the number of every deal. A deal number is the seed of the shuffle: the
// generator seeded with it gives the same cards in the same order in every version, so the
// same number always deals the same table. New games take their number from a request (the
// command line or the number typed in the variant choice), from a seeded run, from the deals
// known to be winnable, or at random.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DealNumber {
  public:
    static constexpr std::uint32_t Largest = 4294967295u;

    // The deal on the table; none when unknown (a game saved before deals had numbers).
    static std::optional<std::uint32_t>& Current();
    // The number the next new game deals, whatever the settings; none: the game chooses.
    static std::optional<std::uint32_t>& Requested();

    // Chooses the number of a new game of `suits` suits and seeds the shuffle with it, so
    // that the cards built next are that deal. In order: the requested number; the seed of
    // a run started with a fixed seed (its first deal is the seed itself, later ones are
    // drawn from it, so the run replays); a deal of the grade chosen in the variant choice;
    // a winnable deal when the setting asks for one and one is known; otherwise a random number.
    static std::uint32_t Prepare(int suits);

    // Reads a deal number written as 1 to 10 decimal digits, at most Largest; false (number
    // unchanged) for anything else.
    static bool Parse(std::string_view text, std::uint32_t& number);
};
