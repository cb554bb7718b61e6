// SPDX-License-Identifier: GPL-3.0-or-later
// solver/grade: how hard a person finds a deal, measured by how far a simple player gets.
// The player is a fixed, greedy policy of the kind a beginner follows: put a card on one of
// its own suit when it can, else uncover a face-down card, else any move it has not tried in
// that position, else deal. It plays a deal several times with different tie-breaks; the
// deal's ease is how far it gets on average: the suits it removes, plus the share of the
// face-down cards it turns up (so that deals it never clears still differ), with a bonus
// for each game it wins.
// A deal the policy clears easily needs little foresight; one where it stalls early hides
// its way behind many choices. The grades cut the variant's deals into thirds by that ease.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/position.h"

namespace solver {

struct PlayoutResult {
    int removed = 0;    // suits the policy removed before it was stuck (8: won)
    int actions = 0;    // moves and deals it made
    int uncovered = 0;  // face-down cards of the start it turned face up
};

// One game of the greedy policy from `start`; `seed` breaks its ties, so the same seed plays
// the same game. It stops when it has no untried move and no deal left, or after maxActions.
PlayoutResult GreedyPlayout(const Position& start, std::uint64_t seed, int maxActions = 1500);

struct Ease {
    double meanRemoved = 0;    // suits removed, averaged over the playouts
    double winRate = 0;        // the share of playouts that won
    double meanUncovered = 0;  // the share of the start's face-down cards turned up (0 to 1)
    double score = 0;          // meanRemoved + meanUncovered + 2 * winRate: higher is easier
};

// The ease of a deal from `playouts` games of the greedy policy (seeds base, base + 1, ...).
Ease MeasureEase(const Position& start, int playouts, std::uint64_t base);

}  // namespace solver
