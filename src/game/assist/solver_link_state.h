// SPDX-License-Identifier: GPL-3.0-or-later
// game/assist/solver_link_state: the solver link's settings and its link to the solver thread (the
// tables handed over, the answers remembered, the thread), held by the game object, so that
// the thread stops with the game. Includes no game class: the link is made by solver_link.cpp,
// which knows it; the game object and the parts below the link see it through the face below.
#pragma once

#include <memory>
#include <vector>

#include "solver/position.h"

// What the solver link knows of the table at its last look (SolverLink::State).
enum class SolverAnswer {
    Thinking,  // neither known yet, or the budget ran out: nothing is claimed
    Winnable,  // a solution from the present table was found and replayed
    Lost,      // proved: no line from the present table wins
};

namespace solver_link_state {
// The link as its owner and the parts below it see it: deleting it stops the thread, and its
// answer may be read without calling up into the link (game/solver_answer).
struct Holder {
    virtual ~Holder() = default;
    virtual SolverAnswer Status() const = 0;
    // The win from that table; empty unless Status() is Winnable.
    virtual const std::vector<solver::Move>& Solution() const = 0;
};
}  // namespace solver_link_state

struct SolverLinkState {
    bool Enabled = true;            // off: no thread is started (tests of other parts of the game)
    bool SimulateNoThread = false;  // starting the thread fails, as with no thread to give (tests)
    double FirstSeconds = 10;       // the solver time for a table's first search
    double ExtraSeconds = 30;       // and how much more it may get while the player is idle
    bool IdlePriority = true;       // the thread runs at idle priority
    std::unique_ptr<solver_link_state::Holder> link;  // on first use
};
