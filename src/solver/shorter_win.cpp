// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/shorter_win.h"

#include "solver/finder.h"
#include "solver/shorten.h"

namespace solver {

// Shortens a win by searching again for its tail. The win is split at its deals, and from the last
// split back to the start, each stage's table is rebuilt and searched once per weight. A shorter
// tail is kept only if the whole win still replays.
std::vector<Move> ShorterWin(const Position& start, std::vector<Move> moves,
                             const ShorterWinOptions& options) {
    if (!ReplayWins(start, moves)) return moves;
    moves = Shorten(start, std::move(moves));
    // Where each stage starts: the start and the position after each deal.
    std::vector<std::size_t> stages{0};
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (moves[i].IsDeal()) stages.push_back(i + 1);
    Budget budget;
    budget.seconds = options.secondsPerStage;
    // Working backwards keeps the stored indices valid: a new tail changes only the moves from *at
    // on, so earlier stages still name the same tables.
    for (auto at = stages.rbegin(); at != stages.rend(); ++at) {
        if (*at >= moves.size()) continue;
        Position p = start;
        for (std::size_t i = 0; i < *at; ++i) p.Apply(moves[i]);
        for (const int weight : options.moveWeights) {
            FinderOptions second;
            second.distanceWeight = 1;  // a move made costs as much as a step nearer, or more
            second.moveWeight = weight;
            second.dealChoiceWeight = 2;  // and a deal comes sooner
            const SearchResult r = FindWin(p, budget, second);
            if (r.verdict != Verdict::Won) continue;
            std::vector<Move> rest = Shorten(p, r.moves);
            // With *at 40 and a win of 100 moves, a tail of 55 gives 95; the next weight then
            // needs 54 or fewer.
            if (*at + rest.size() >= moves.size()) continue;
            std::vector<Move> trial(moves.begin(),
                                    moves.begin() + static_cast<std::ptrdiff_t>(*at));
            trial.insert(trial.end(), rest.begin(), rest.end());
            if (ReplayWins(start, trial)) moves = std::move(trial);
        }
    }
    std::vector<Move> shorter = ShortenThoroughly(start, moves, options.cutDepth);
    return ReplayWins(start, shorter) && shorter.size() <= moves.size() ? shorter : moves;
}

}  // namespace solver
