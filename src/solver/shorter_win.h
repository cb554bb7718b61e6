// SPDX-License-Identifier: GPL-3.0-or-later
// solver/shorter_win: a win made shorter by searching again. The finder, greedy for speed,
// sorts the table far before each deal; a second search that weights the moves made as much
// as the distance to a win, started from each deal of the found win (the last first), often
// finds a shorter way on. What it finds is kept where it makes the whole win shorter, and the
// result then goes through the shortening passes (solver/shorten).
#pragma once

#include <vector>

#include "solver/position.h"

namespace solver {

struct ShorterWinOptions {
    double secondsPerStage = 0.1;  // the second search's budget from each deal, for each weight
    // The weights of a move made against a step nearer the win that the second search tries
    // from each deal, the shortest way on kept: the heavier finds shorter wins where it
    // finishes in time (most one-suit deals), the lighter finishes more often.
    std::vector<int> moveWeights{3, 2, 1};
    int cutDepth = 2;  // ShortenBySearch's depth
};

// A win from start no longer than moves (moves itself when it does not replay to a win).
// Deterministic apart from the time budget: a busy machine may find less.
std::vector<Move> ShorterWin(const Position& start, std::vector<Move> moves,
                             const ShorterWinOptions& options = {});

}  // namespace solver
