// SPDX-License-Identifier: GPL-3.0-or-later
// solver/finder: searches for a win, knowing the face-down cards and the stock. The game
// falls into stages between the stock deals. Within a stage it searches best first: the
// position that looks nearest a win is expanded next, every position only once (a table of
// keys, columns interchangeable once the stock is empty). At the end of a stage it deals from
// the best position it saw and goes on; when a later stage fails it comes back and deals from
// the second best, and so on, with a limited number of such departures from the best, raised
// round by round, and more expansions per stage each time it has tried them all. It never
// claims a loss.
#pragma once

#include "solver/heuristic.h"
#include "solver/search.h"

namespace solver {

struct FinderOptions {
    int distanceWeight = 4;  // priority = weight * distance + moveWeight * moves made; larger
    int moveWeight = 1;      // distanceWeight is greedier, larger moveWeight finds shorter lines
    HeuristicWeights weights;
    std::size_t stageNodes = 3000;   // expansions between two deals in the first round
    std::size_t finalFactor = 5;     // the last stage (stock empty) may take this many times more
    std::size_t stageCapFactor = 1;  // a stage that keeps improving may go on to this many times
    int maxDiscrepancies = 3;        // then the rounds start again with twice the expansions
    // How the positions a stage deals from are chosen: 0, the nearest a win (the fewest moves
    // among equals); otherwise the lowest weight * distance + moves made, which deals sooner and
    // so makes shorter wins.
    int dealChoiceWeight = 0;
};

// Verdict Won with the moves of a win from `start`, or Unknown when the budget ran out or the
// search found nothing (it leaves out moves that rarely help, so it cannot prove a loss).
// It holds at most budget.memoryBytes at once (reported in peakBytes).
SearchResult FindWin(const Position& start, const Budget& budget,
                     const FinderOptions& options = {});

// The moves the finder tries from a position: the legal moves without those that cannot help
// or rarely do (a whole column into an empty one; a same-suit run split onto another suit;
// the same run into a second empty column).
void FinderMoves(const Position& p, std::vector<Move>& moves);

}  // namespace solver
