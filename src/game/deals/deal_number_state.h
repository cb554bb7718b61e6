// SPDX-License-Identifier: GPL-3.0-or-later
// game/deals/deal_number_state: the number of the deal on the table and of the next one asked for
// (DealNumber chooses and parses deal numbers). Includes no game class.
#pragma once

#include <cstdint>
#include <optional>

struct DealNumberState {
    std::optional<std::uint32_t>
        Current;  // none when unknown (a game saved before deals had numbers)
    std::optional<std::uint32_t> Requested;  // the number the next new game deals
};
