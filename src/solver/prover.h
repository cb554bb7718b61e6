// SPDX-License-Identifier: GPL-3.0-or-later
// solver/prover: an exhaustive search. It tries every legal move from every position it
// reaches (leaving out only moves that cannot change the outcome, and those only once the stock
// is empty and the columns are interchangeable: a whole column into an empty one, the same run
// into a second empty column), visits each position once, and so proves a position lost when
// no line wins. On a full deal it rarely finishes within a budget; on the small and late
// positions it answers for sure.
#pragma once

#include "solver/search.h"

namespace solver {

// Won with the moves of a win, Lost when every line was tried, Unknown when the budget ran
// out first.
SearchResult Prove(const Position& start, const Budget& budget);

// The moves the prover tries from a position.
void ProverMoves(const Position& p, std::vector<Move>& moves);

}  // namespace solver
