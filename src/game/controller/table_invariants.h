// SPDX-License-Identifier: GPL-3.0-or-later
// game/controller/table_invariants: the consistency rules of a table in play, checked on a loaded
// game before it is offered for continuing, and by the tests after every action.
#pragma once

#include <string>

namespace table_invariants {

// "" when the table is consistent, otherwise what is wrong, in one sentence:
// 104 cards and 10 placeholders; every card in exactly one place (a column chain, the stock,
// a removed suit); before the inverse of next along each chain; Board[c] the top of chain c;
// the column numbers matching; the stock groups matching licz; GatherCounter matching the
// removed suits; no face-down card above a face-up one in a column; the top run of every
// column bright and the face-up cards below it shaded.
std::string Check();

}  // namespace table_invariants
