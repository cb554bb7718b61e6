// SPDX-License-Identifier: GPL-3.0-or-later
// game/deals/winnable_deals_state: the winnable deals found and dealt in this run, per variant,
// held by the game object (WinnableDeals hands them to new games). Includes no game class.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <set>

struct Supply {
    std::deque<std::uint32_t> ready;  // found in this run, not dealt yet
    std::set<std::uint32_t> dealt;    // taken in this run
    bool wanted = false;
    int shippedDealt = 0;  // deals of the shipped list among them
};

struct WinnableDealsState {
    std::array<Supply, 3> supply;  // one, two and four suits
};
