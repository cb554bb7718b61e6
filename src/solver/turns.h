// SPDX-License-Identifier: GPL-3.0-or-later
// solver/turns: the finder run in turns with differently weighted settings. A deal that one
// setting leads astray for seconds is often won by another within a tenth of one, so each
// setting gets a short turn, then all of them a turn twice as long, and so on, until one wins
// or the budget runs out. Each turn starts afresh (nothing is shared between them): what a
// turn costs is its own time alone.
#pragma once

#include <vector>

#include "solver/finder.h"

namespace solver {

struct Turn {
    FinderOptions options;
    double seconds;  // its first turn; each round doubles it
};

// The settings the finder takes turns with, the usual one first and longest.
const std::vector<Turn>& FinderTurns();

// As FindWin, with the turns: Won with a win, else Unknown, early when every setting has
// tried all it tries (the nodes and the peak memory are those of all the turns together and
// of the largest).
SearchResult FindWinInTurns(const Position& start, const Budget& budget,
                            const std::vector<Turn>& turns = FinderTurns());

}  // namespace solver
