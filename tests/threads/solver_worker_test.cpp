// SPDX-License-Identifier: GPL-3.0-or-later
// The solver on threads of its own: the worker answers the newest position only and stops when
// told; the finder stops on a cancel flag set from another thread. These also run under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "solver/allocation.h"
#include "solver/deal.h"
#include "solver/finder.h"
#include "solver/transposition.h"
#include "solver/worker.h"

using solver::Position;
using solver::Verdict;

namespace {

// Waits (generously: the machine may be busy) until the worker has an answer or is idle.
std::optional<solver::Answer> WaitForAnswer(solver::SolverWorker& worker, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (std::optional<solver::Answer> a = worker.Poll()) return a;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

// Settings at the ordinary priority: on a loaded machine the idle class could starve the
// searches these tests wait for.
solver::WorkerSettings AtNormalPriority() {
    solver::WorkerSettings settings;
    settings.idlePriority = false;
    return settings;
}

// A late, easy position: seven suits gone, the last one in three pieces.
Position Endgame() {
    Position p = Position::FromText({"#7H 8H", "KH QH JH 10H 9H", "6H 5H 4H 3H 2H AH"});
    for (int i = 0; i < 7; ++i) p.AddRemovedSuit(4);
    return p;
}

}  // namespace

TEST(SolverWorkerTest, answersTheNewestPositionOnly) {
    solver::SolverWorker worker(AtNormalPriority());
    // A hard one first, then at once an easy one: only the easy one's answer comes back.
    worker.Submit(solver::DealPosition(5, 4), 1);
    worker.Submit(Endgame(), 2);
    const std::optional<solver::Answer> answer = WaitForAnswer(worker);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->generation, 2u);
    ASSERT_EQ(answer->verdict, Verdict::Won);
    EXPECT_TRUE(solver::ReplayWins(Endgame(), answer->solution));
    EXPECT_FALSE(worker.Poll().has_value());

    // A lost position is answered as proved.
    Position dead =
        Position::FromText({"#8H 7H", "KH", "#QH JH", "#10H 9H", "#6H 5H", "#4H 3H", "#2H AH",
                            "#KS #QS #JS #10S AS", "#9S #8S #7S 3S", "#6S #4S #2S 5S"});
    for (int i = 0; i < 6; ++i) dead.AddRemovedSuit(1);
    worker.Submit(dead, 3);
    const std::optional<solver::Answer> lost = WaitForAnswer(worker);
    ASSERT_TRUE(lost.has_value());
    EXPECT_EQ(lost->generation, 3u);
    EXPECT_EQ(lost->verdict, Verdict::Lost);
}

TEST(SolverWorkerTest, cancelStopsALongSearchPromptly) {
    solver::WorkerSettings settings = AtNormalPriority();
    settings.seconds = 600;
    solver::SolverWorker worker(settings);
    // Deal 3 of four suits is not won within ten seconds, so it is still searching when told.
    worker.Submit(solver::DealPosition(3, 4), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(worker.Busy());
    worker.Cancel();
    // The bound is generous for a loaded machine; the bench measures the real delay.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (worker.Busy() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(worker.Busy());
    EXPECT_FALSE(worker.Poll().has_value());
}

TEST(FinderTest, stopsOnItsCancelFlag_andKeepsToItsMemoryLimit) {
    std::atomic<bool> cancel{false};
    solver::Budget budget;
    budget.seconds = 600;
    budget.cancel = &cancel;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        cancel = true;
    });
    const solver::SearchResult r = solver::FindWin(solver::DealPosition(3, 4), budget);
    stopper.join();
    EXPECT_EQ(r.verdict, Verdict::Unknown);
    EXPECT_EQ(r.stop, solver::StopReason::Cancelled);

    // With little room it keeps to it and goes on within it until the time is up.
    solver::Budget small;
    small.seconds = 0.3;
    small.memoryBytes = 1u << 20;
    const solver::SearchResult m = solver::FindWin(solver::DealPosition(5, 4), small);
    EXPECT_GT(m.nodes, 0u);
    EXPECT_LE(m.peakBytes, small.memoryBytes);
}

// With no memory for a larger table, the table stays as it is and says Full when it cannot
// take more; every key it took is still there.
TEST(SolverMemoryTest, aTableThatCannotGrow_staysAsItIs_andFillsUp) {
    solver::Budget budget;
    solver::BudgetGuard guard(budget);
    solver::KeySet keys(std::size_t{1} << 30);
    solver::FailAllocationsAfter(0);
    std::size_t added = 0;
    bool full = false;
    for (std::uint64_t k = 1; k < 100000 && !full; ++k) {
        switch (keys.Add({k * 0x9e3779b97f4a7c15ULL, k}, guard)) {
            case solver::KeySet::Insert::Added:
                ++added;
                break;
            case solver::KeySet::Insert::Full:
                full = true;
                break;
            default:
                FAIL() << "key " << k;
        }
    }
    solver::FailAllocationsAfter(-1);
    EXPECT_TRUE(full);
    EXPECT_GT(added, 10000u);
    EXPECT_EQ(keys.Count(), added);
    for (std::uint64_t k = 1; k <= added; ++k)
        EXPECT_TRUE(keys.Contains({k * 0x9e3779b97f4a7c15ULL, k})) << k;
}

// A search that gets no memory at all, or none to grow its tables, ends without an answer
// claimed (or with one it could still find); the worker lives on and answers the next position.
TEST(SolverMemoryTest, aFailedAllocation_endsTheSearchUnanswered_andTheWorkerGoesOn) {
    for (const long allowed : {0L, 1L, 3L}) {
        SCOPED_TRACE(allowed);
        solver::WorkerSettings settings;
        settings.seconds = 1;  // a full deal: the budget ends what the memory does not
        solver::SolverWorker worker(settings);
        solver::FailAllocationsAfter(allowed);
        worker.Submit(solver::DealPosition(7, 4), 1);
        const std::optional<solver::Answer> starved = WaitForAnswer(worker);
        solver::FailAllocationsAfter(-1);
        ASSERT_TRUE(starved.has_value());
        if (allowed == 0) {
            EXPECT_EQ(starved->verdict, Verdict::Unknown);
        }
        worker.Submit(Endgame(), 2);
        const std::optional<solver::Answer> answer = WaitForAnswer(worker);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->verdict, Verdict::Won);
    }
}

TEST(SolverWorkerTest, itsThreadRunsAtIdlePriority_andTakesAPerSearchBudget) {
    // The worker's thread lowers itself with this call when it starts: the call on a thread of
    // the test's own lowers that thread alone.
    std::atomic<bool> lowered{false}, idle{false}, idleBefore{true};
    std::thread probe([&] {
        idleBefore = solver::ThisThreadRunsAtIdlePriority();
        lowered = solver::LowerThisThreadsPriority();
        idle = solver::ThisThreadRunsAtIdlePriority();
    });
    probe.join();
    EXPECT_FALSE(idleBefore);
#if defined(__linux__)
    EXPECT_TRUE(lowered);
    EXPECT_TRUE(idle);
#endif
    EXPECT_FALSE(solver::ThisThreadRunsAtIdlePriority());  // only that thread was lowered

    // A full four-suit deal with a budget of a tenth of a second: no answer, and the search
    // kept to its budget rather than the settings' ten seconds.
    solver::SolverWorker worker(AtNormalPriority());
    worker.Submit(solver::DealPosition(3, 4), 1, 0.1);
    const std::optional<solver::Answer> answer = WaitForAnswer(worker);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->verdict, Verdict::Unknown);
    EXPECT_LT(answer->seconds, 2.0);
}
