// SPDX-License-Identifier: GPL-3.0-or-later
// game/solver_link_state: the solver link's settings and its link to the solver thread (the
// tables handed over, the answers remembered, the thread), held by the game object, so that
// the thread stops with the game. Includes no game class: the link is made and deleted by
// solver_link.cpp, which knows it.
#pragma once

#include <memory>

namespace solver_link_state {
struct Holder;
struct HolderDeleter {
    void operator()(Holder* holder) const;
};
}  // namespace solver_link_state

struct SolverLinkState {
    bool Enabled = true;            // off: no thread is started (tests of other parts of the game)
    bool SimulateNoThread = false;  // starting the thread fails, as with no thread to give (tests)
    double FirstSeconds = 10;       // the solver time for a table's first search
    double ExtraSeconds = 30;       // and how much more it may get while the player is idle
    bool IdlePriority = true;       // the thread runs at idle priority
    std::unique_ptr<solver_link_state::Holder, solver_link_state::HolderDeleter>
        link;  // on first use
};
