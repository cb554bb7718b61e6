// SPDX-License-Identifier: GPL-3.0-or-later
// platform/web/solver_worker_web: the solver's worker interface in the browser. A page has no
// threads without cross-origin isolation, so the search runs in a Web Worker that holds the
// solver as a module of its own (solver_main.cpp, loaded by web/solver_client.js). Submit posts
// the position's bytes with its generation; the answer comes back through
// spider_solver_answer into the same queue Poll drains, and the same rule holds as with the
// thread: only an answer for the newest position is handed on. A search cannot be stopped
// half-way inside a worker, so a cancel ends the worker and the next Submit starts a new one.
// Without the page's solver (node), nothing is answered and the status stays open.
#include <emscripten.h>

#include <cstring>
#include <deque>
#include <type_traits>

#include "solver/worker.h"

namespace solver {
namespace {

// The one worker of the game (the status and the deal finder share it), and the answers the
// page has handed back since the last Poll.
SolverWorker* live = nullptr;
std::deque<Answer> arrived;

static_assert(std::is_trivially_copyable_v<Position>, "a position is posted as its bytes");

}  // namespace

EM_JS(int, spider_solver_post, (const void* bytes, int size, double generation, double seconds), {
    const solver = Module["spiderSolver"];
    if (!solver) return 0;
    solver.submit(HEAPU8.slice(bytes, bytes + size), generation, seconds);
    return 1;
});

EM_JS(void, spider_solver_cancel, (), {
    if (Module["spiderSolver"]) Module["spiderSolver"].cancel();
});

SolverWorker::SolverWorker(WorkerSettings settings) : settings_(settings) {
    live = this;
}

SolverWorker::~SolverWorker() {
    if (searching_) spider_solver_cancel();
    if (live == this) live = nullptr;
    arrived.clear();
}

void SolverWorker::Submit(Position position, std::uint64_t generation) {
    Submit(std::move(position), generation, settings_.seconds);
}

void SolverWorker::Submit(Position position, std::uint64_t generation, double seconds) {
    newest_ = generation;
    searching_ = spider_solver_post(&position, sizeof position, static_cast<double>(generation),
                                    seconds) != 0;
}

void SolverWorker::Cancel() {
    if (searching_) spider_solver_cancel();
    searching_ = false;
    ++newest_;  // whatever is on its way is now old
}

std::optional<Answer> SolverWorker::Poll() {
    while (!arrived.empty()) {
        Answer a = std::move(arrived.front());
        arrived.pop_front();
        if (a.generation == newest_) {
            searching_ = false;
            return a;
        }
    }
    return std::nullopt;
}

bool SolverWorker::Busy() const {
    if (!searching_) return false;
    for (const Answer& a : arrived)
        if (a.generation == newest_) return false;
    return true;
}

// A Web Worker's priority is the browser's to choose: there is none to lower.
bool LowerThisThreadsPriority() {
    return false;
}
bool ThisThreadRunsAtIdlePriority() {
    return false;
}

}  // namespace solver

// Called by the page with the worker's answer: the verdict (0 won, 1 lost, 2 unknown), the
// solution as pairs of bytes (from, to), the nodes searched and the seconds taken.
extern "C" EMSCRIPTEN_KEEPALIVE void spider_solver_answer(double generation, int verdict,
                                                          const std::uint8_t* moves, int count,
                                                          double nodes, double seconds) {
    using namespace solver;
    if (!live) return;
    Answer answer;
    answer.generation = static_cast<std::uint64_t>(generation);
    answer.verdict = verdict == 0 ? Verdict::Won : verdict == 1 ? Verdict::Lost : Verdict::Unknown;
    for (int i = 0; i < count; ++i) answer.solution.push_back({moves[2 * i], moves[2 * i + 1]});
    answer.nodes = static_cast<std::uint64_t>(nodes);
    answer.seconds = seconds;
    arrived.push_back(std::move(answer));
}
