// SPDX-License-Identifier: GPL-3.0-or-later
// solver/shorten: makes a win shorter before it is shown. It cuts out every stretch that comes
// back to a position already reached (a cycle), drops moves that later moves make pointless,
// and joins a run's two hops (a to b, later b to c) into one where the game allows it. Each
// change is kept only when the whole solution still replays to a win.
#pragma once

#include <vector>

#include "solver/position.h"

namespace solver {

// A win from start no longer than moves; moves itself when it does not replay to a win.
std::vector<Move> Shorten(const Position& start, std::vector<Move> moves);

// Looks from each position of the win for a shorter way there, of at most `depth` moves of
// any legal kind, to a later position of it: the same table, or once the stock is empty the
// same columns in another order (the moves after it then name the columns where they now
// lie). The cut that saves the most is taken, the whole win replayed, and the search goes on
// from the same position. The cost grows with the moves' count to the power of depth: 2 is
// quick enough for a live answer, 3 for the shipped lists.
std::vector<Move> ShortenBySearch(const Position& start, std::vector<Move> moves, int depth);

// Shorten and ShortenBySearch in turn until neither finds more.
std::vector<Move> ShortenThoroughly(const Position& start, std::vector<Move> moves, int depth);

}  // namespace solver
