// SPDX-License-Identifier: GPL-3.0-or-later
// solver/solved_deals: the shipped lists of solved deal numbers (assets/solved_deals_N.txt):
// one deal a line, its number, a space, and a win of it in the compact move form.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "solver/position.h"

namespace solver {

struct SolvedDeal {
    std::uint32_t number = 0;
    std::vector<Move> solution;
};

// The deals of a list's text. A line that does not read (no number, a number out of range, a
// character outside the move form) is left out and counted in *skipped; empty lines are ignored.
std::vector<SolvedDeal> ParseSolvedDeals(std::string_view text, std::size_t* skipped = nullptr);

}  // namespace solver
