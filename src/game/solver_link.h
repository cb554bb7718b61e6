// game/solver_link: the game's side of the solver thread. Once a frame it looks at the table;
// when the table changed it hands the solver a copy and, until an answer for exactly that
// table comes back, the state is Thinking. Answers for an older table are dropped. A move
// that follows the known solution keeps the game winnable at once, and tables seen a short
// while ago (undo) get their answer back at once. While the table needs nothing, the thread
// finds winnable deals for the variants whose supply runs low.
#pragma once

#include <cstdint>
#include <vector>

class SolverLink {
  public:
    enum class State {
        Thinking,  // neither known yet, or the budget ran out: nothing is claimed
        Winnable,  // a solution from the present table was found and replayed
        Lost,      // proved: no line from the present table wins
    };
    // One action of a solution: a move of column `from`'s top run (the part that fits) onto
    // column `to`, or a stock deal.
    struct Step {
        int from = -1, to = -1;  // both -1: a deal
        bool IsDeal() const { return from < 0; }
    };

    // The state for the table as it is now (Thinking when no game is on the table).
    static State Status();
    // The solution from the present table; empty unless Status() is Winnable.
    static std::vector<Step> Solution();
    // Once a frame: hands a changed table to the thread and collects its answers.
    static void Update();
    // True while the thread works for the present table (a backend should keep waking).
    static bool Waiting();

    // Stops the thread and forgets everything (test support; also at quit).
    static void ResetState();
};
