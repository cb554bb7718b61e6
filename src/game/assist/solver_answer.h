// SPDX-License-Identifier: GPL-3.0-or-later
// game/assist/solver_answer: the solver link's answer for the table at its last look, for the parts
// below the link that only read it (the demo, the controller's check of a proved loss, the Show
// solution button). The link itself (game/solver_link) sits above them; SolverLink::Status()
// gives the same answer.
#pragma once

#include <vector>

#include "game/assist/solver_link_state.h"
#include "solver/position.h"

namespace solver_answer {
// Thinking while no link is made.
SolverAnswer Status();
// The win from that table; empty unless Status() is Winnable.
const std::vector<solver::Move>& Solution();
}  // namespace solver_answer
