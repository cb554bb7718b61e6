// SPDX-License-Identifier: GPL-3.0-or-later
// game/solver_link: the game's side of the solver thread. Once a frame it reads the table;
// when the table changed it hands the thread a copy and, until the answer for exactly that
// table comes back, the state is Thinking. Answers for an older table are dropped. A move
// that follows the known solution keeps the game winnable at once, and tables answered a
// short while ago (undo) get their answer back at once. While the table needs nothing, the
// thread finds winnable deals for the variants whose supply runs low.
#pragma once

#include <vector>

#include "solver/position.h"

class SolverLink {
  public:
    enum class State {
        Thinking,  // neither known yet, or the budget ran out: nothing is claimed
        Winnable,  // a solution from the present table was found and replayed
        Lost,      // proved: no line from the present table wins
    };
    // Off: no thread is started and the state stays Thinking (the tests of other parts of the
    // game turn it off, so that no search runs beside them).
    static bool Enabled;
    // How many answered tables are remembered for undo.
    static constexpr int Remembered = 64;

    // The state for the table as it was at the last Update (Thinking with no game).
    static State Status();
    // The solution from that table; empty unless Status() is Winnable.
    static const std::vector<solver::Move>& Solution();
    // Once a frame: hands a changed table to the thread and collects its answers.
    static void Update();
    // The thread works for the table on the screen.
    static bool Waiting();
    // The thread works at all (for the table, or for a winnable deal).
    static bool Busy();
    // No thread could be started for the solver: the game runs without it (the state stays
    // Thinking) and the status line says so.
    static bool Unavailable();
    // Makes starting the solver thread fail as when the system has no thread to give (tests).
    static bool SimulateNoThread;

    // Stops the thread and forgets everything (test support).
    static void ResetState();
};
