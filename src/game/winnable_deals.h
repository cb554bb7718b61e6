// game/winnable_deals: deal numbers known to be winnable, per variant. A few are kept ready,
// found in the background while the player plays (each one won by the finder and its
// solution replayed through the game's rules); behind them stand the lists of solved deals
// that ship with the game. Taking one never waits.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class WinnableDeals {
  public:
    static constexpr int ReadyPerVariant = 3;

    // A winnable deal of `suits` suits, one not dealt before in this run while there are
    // others; none when the variant has no known winnable deal.
    static std::optional<std::uint32_t> Take(int suits);
    // Hands in a deal whose win was found and replayed; kept while fewer than
    // ReadyPerVariant are ready for the variant.
    static void Offer(int suits, std::uint32_t number);
    // How many found deals wait for the variant.
    static int Ready(int suits);
    // The shipped list of solved deals of the variant (empty when it could not be read).
    static const std::vector<std::uint32_t>& Shipped(int suits);

    // Back to the values at process start (test support).
    static void ResetState();
};
