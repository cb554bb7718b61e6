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

}  // namespace solver
