// SPDX-License-Identifier: GPL-3.0-or-later
// solver/worker: the solver's one background thread. The owner (the game, a tool) hands it a
// copy of a position with a generation number; the thread searches it and puts its answer in
// one queue that the owner drains once a frame. A new position cancels the search of the old
// one, and an answer for an older generation is dropped, so Poll only ever returns an answer
// for the newest position. The thread never touches anything but its own copies.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "solver/search.h"

namespace solver {

struct Answer {
    std::uint64_t generation = 0;
    // Won: `solution` (shortened) wins from the position, checked by replaying it. Lost: the
    // prover tried every line. Unknown: the budget ran out first; claim nothing.
    Verdict verdict = Verdict::Unknown;
    std::vector<Move> solution;
    std::uint64_t nodes = 0;
    double seconds = 0;
};

struct WorkerSettings {
    double seconds = 10;                        // for one position, all searches together
    std::size_t memoryBytes = 64u << 20;        // the most one search may hold
    std::size_t proverMemoryBytes = 16u << 20;  // the most the prover may hold (at most
                                                // memoryBytes); when it is full the prover
                                                // answers "unknown", never a wrong loss
    double firstProofSeconds = 0.005;           // a short exhaustive try first: small positions
                                                // are answered for sure at once
    double finderShare = 0.8;                   // of what is left, for the finder; the prover has
                                                // the rest (and all of it if the finder gives up)
    bool idlePriority = true;  // the thread runs only when a core is otherwise idle
                               // (where the system offers that), so that it never
                               // slows the game or the rest of the machine
};

class SolverWorker {
  public:
    explicit SolverWorker(WorkerSettings settings = {});
    // Cancels the search and joins the thread.
    ~SolverWorker();
    SolverWorker(const SolverWorker&) = delete;
    SolverWorker& operator=(const SolverWorker&) = delete;

    // Starts on a copy of `position`; a search still running for an earlier one stops.
    // Generations should grow with every call; an answer is only given for the newest.
    void Submit(Position position, std::uint64_t generation);
    // The same with its own time budget in place of the settings' `seconds` (a search given
    // more time for a position that a shorter one left undecided).
    void Submit(Position position, std::uint64_t generation, double seconds);
    // Stops the running search; nothing is answered for the position it had.
    void Cancel();
    // The answer for the newest submitted position, once it is there; never waits.
    std::optional<Answer> Poll();
    // A search is running or waiting to start.
    bool Busy() const;

  private:
    void Run();
    Answer Solve(const Position& position, std::uint64_t generation);

    WorkerSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    struct Request {
        Position position;
        std::uint64_t generation = 0;
        double seconds = 0;
    };
    std::optional<Request> request_;
    std::deque<Answer> answers_;
    std::uint64_t newest_ = 0;
    bool searching_ = false;
    bool quit_ = false;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

// Puts the calling thread in the idle scheduling class (or at the lowest ordinary priority);
// false where the system offers neither. The worker's thread does this when it starts.
bool LowerThisThreadsPriority();
// Whether the calling thread runs at such a priority.
bool ThisThreadRunsAtIdlePriority();

// What the worker does with one position, on the calling thread: a short proof attempt, the
// finder (in turns of its settings), then the prover with the rest of the budget; a win is
// shortened and replayed on the solver's rules (which the tests hold to the game's own) before it
// is handed on. All the memory of its searches is given back before it returns (the tables to
// the system, and what the heap keeps free as far as the system's allocator allows).
Answer SolvePosition(const Position& position, const WorkerSettings& settings,
                     const std::atomic<bool>* cancel = nullptr);

}  // namespace solver
