// SPDX-License-Identifier: GPL-3.0-or-later
// solver/repair: a win for the table a move led to, made from the win known for the table
// before it. A player's move seldom spoils a won table, and the known win usually mends in far
// less time than a new search: as it is (the move did not touch its cards), without the move
// (the player made it early), or joined to it by a few moves of any kind (solver/line_links:
// the move taken back, or a way onto a later table of the win), or the rest of the win from
// some move on, at once or after one move.
#pragma once

#include <optional>
#include <vector>

#include "solver/position.h"

namespace solver {

// The one move or deal that takes `before` to `now`, or none when no single one does.
std::optional<Move> MoveBetween(const Position& before, const Position& now);

// A win from `now`, replayed, or none when no mend was found. `win` wins from `before`; `move`
// is the move or deal that took before to now, when known. `depth` bounds the joining moves.
std::optional<std::vector<Move>> RepairWin(const Position& before, const std::vector<Move>& win,
                                           const Position& now, const std::optional<Move>& move,
                                           int depth = 2);

}  // namespace solver
