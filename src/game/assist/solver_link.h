// SPDX-License-Identifier: GPL-3.0-or-later
// game/assist/solver_link: the game's side of the solver thread. Once a frame (SolverLinkStep, a
// component of its own) it looks whether the table changed; once the table has rested (no
// change, no card in flight or held, no key, for timings::SolverRest) it hands the thread a copy,
// first for a short slice, then for the full budget, and until the answer for exactly that table
// comes back the state is Thinking. A player who plays on costs little solver time: a long search
// of a table the player left stops when the next table needs the thread; a first slice ends, and
// what it found is kept for its table. A move that follows the known
// solution keeps the game winnable at once, and tables answered before (undo, redo) get their
// answer back at once from a table of answers kept within a memory cap. A table the first
// search leaves undecided is searched on while the player is idle, with a growing budget, up
// to ExtraSeconds more of the solver's time; after that the state stays Thinking and
// Undecided() tells that the solver cannot tell. While the table needs nothing and the shipped
// lists have run out of unplayed deals of a variant, the thread finds winnable deals for it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "game/assist/solver_link_state.h"
#include "platform/component.h"
#include "solver/position.h"

class SolverLink {
  public:
    // Thinking, Winnable or Lost (game/solver_link_state.h).
    using State = SolverAnswer;
    // Off: no thread is started and the state stays Thinking (the tests of other parts of the
    // game turn it off, so that no search runs beside them).
    static bool& Enabled();
    // How many answered tables are remembered for undo, and the bytes they may hold together.
    static constexpr int Remembered = 4096;
    static constexpr std::size_t RememberedBytes = 4u << 20;
    // The solver time for a table's first full search (after its short first slice), and how
    // much more it may get while the player is idle before the link gives up on it.
    static double& FirstSeconds();
    static double& ExtraSeconds();
    // The thread runs at idle priority (the tests of the game turn this off, so that a loaded
    // machine cannot starve the searches they wait for).
    static bool& IdlePriority();

    // The state for the table as it was at the last Update (Thinking with no game).
    static State Status();
    // The solution from that table; empty unless Status() is Winnable.
    static const std::vector<solver::Move>& Solution();
    // Once a frame: hands a changed table to the thread and collects its answers.
    static void Update();
    // The thread works for the table on the screen (or will once its cards are at rest).
    static bool Waiting();
    // The present table is in the thread's hands (its cards came to rest), no answer yet.
    static bool Searching();
    // The thread works at all (for the table, or for a winnable deal).
    static bool Busy();
    // How many searches (slices included) were handed to the thread for tables so far.
    static int TableSearches();
    // No thread could be started for the solver: the game runs without it (the state stays
    // Thinking) and the status line says so.
    static bool Unavailable();
    // Makes starting the solver thread fail as when the system has no thread to give (tests).
    static bool& SimulateNoThread();
    // The table is the opening of a deal from the shipped lists of solved deals, so it is
    // known to be winnable from the first frame; the search for the win to show still runs
    // (Status() stays Thinking until it answers).
    static bool ShippedDeal();
    // Every search the table may get ended without an answer: the solver cannot tell.
    static bool Undecided();
    // The solver time spent on the present table so far, all its searches together.
    static double SearchedSeconds();
    // While the present table waits for its answer: seconds (of the runtime's clock) since it
    // was handed to the thread (0 while it rests), and the last answer given
    // before (Winnable or Lost; none when the last table was undecided or there was none),
    // which the status line may show dimmed for a moment.
    static double WaitedSeconds();
    static std::optional<State> LastAnswer();

    // The table on the screen has rested long enough for a search (no change, no card in flight
    // or held, no key for timings::SolverRest of the runtime's clock).
    static bool TableRested();
    // Seconds (of the runtime's clock) until it will have rested; 0 once it has.
    static double RestLeft();

    // What is known of one table (the one on the screen or one met before).
    struct Record {
        State state = State::Thinking;
        std::vector<solver::Move> solution;  // while Winnable: a win from that table
        double searchedSeconds = 0;          // while Thinking: solver time spent without answer
    };
    // None when the table was never answered nor searched to the end of a budget.
    static std::optional<Record> Recall(const solver::Position& table);

    // The next move of the win known for that table (the one on the screen or one answered
    // before); none while no win is known for it.
    static std::optional<solver::Move> KnownNextMove(const solver::Position& table);
    // An answer found elsewhere (the coach's own searches) for one table: kept as if the
    // thread had given it, so that a return to that table (going back to a win) shows it at
    // once. A win is taken only when its moves replay to the win from that table. With
    // Thinking, `searchedSeconds` of solver time that found nothing are noted for the table.
    static void Learn(const solver::Position& position, State state,
                      const std::vector<solver::Move>& solution, double searchedSeconds = 0);
};

// Drives SolverLink from the frame loop, ahead of the components that read it.
class SolverLinkStep : public platform::Component {
  public:
    // Offers the hints the next move of the win known for the table (GameChanges::knownMove).
    void Awake() override;
    void Update() override;
};
