// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assist/solver_answer.h"

#include "game/game.h"

namespace solver_answer {

SolverAnswer Status() {
    const auto& link = Game::Current().solverLink.link;
    return link ? link->Status() : SolverAnswer::Thinking;
}

// With no link the reference is to a static empty vector that outlives the call; with one, it is
// whatever the link's holder returns.
const std::vector<solver::Move>& Solution() {
    static const std::vector<solver::Move> none;
    const auto& link = Game::Current().solverLink.link;
    return link ? link->Solution() : none;
}

}  // namespace solver_answer
