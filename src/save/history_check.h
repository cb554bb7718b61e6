// SPDX-License-Identifier: GPL-3.0-or-later
// save/history_check: plays a loaded game's undo history back on a copy of the table, so that
// a history that would lose or duplicate cards on Undo is found before the game is offered.
#pragma once

#include <string>

namespace history_check {

// Undoes every step of History::StepsHistory, most recent first, on a plain copy of
// General::Cards (the real table is not touched) and checks the table after each one: a move
// must take a run that can have been moved back onto a column top it can have come from, a
// deal must find its ten cards on the column tops, and every removal it names must be there
// to be undone. "" when the whole history plays back, otherwise which step failed and why.
std::string PlayBack();

}  // namespace history_check
