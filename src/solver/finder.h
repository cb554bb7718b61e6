// solver/finder: searches for a win, knowing the face-down cards and the stock. Best first:
// the position that looks nearest a win is expanded next, every position only once (a
// transposition table of keys, columns interchangeable once the stock is empty). When its
// tables fill, it goes on from the best position found so far with fresh tables, so that a
// long budget keeps making progress within the memory limit. It never claims a loss.
#pragma once

#include "solver/heuristic.h"
#include "solver/search.h"

namespace solver {

struct FinderOptions {
    int distanceWeight = 4;  // priority = weight * distance + moves made; larger is greedier
    HeuristicWeights weights;
    std::size_t stageNodes = 3000;  // expansions between two deals in the first round
    std::size_t finalFactor = 10;   // the last stage (stock empty) may take this many times more
    int maxDiscrepancies = 3;       // then the rounds start again with twice the expansions
};

// Verdict Won with the moves of a win from `start`, or Unknown when the budget ran out or the
// search found nothing (it leaves out moves that rarely help, so it cannot prove a loss).
SearchResult FindWin(const Position& start, const Budget& budget,
                     const FinderOptions& options = {});

// The moves the finder tries from a position: the legal moves without those that cannot help
// or rarely do (a whole column into an empty one; a same-suit run split onto another suit;
// the same run into a second empty column).
void FinderMoves(const Position& p, std::vector<Move>& moves);

}  // namespace solver
