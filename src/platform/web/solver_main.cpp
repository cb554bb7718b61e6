// SPDX-License-Identifier: GPL-3.0-or-later
// spider-solver: the solver alone, for the page's Web Worker (web/solver_worker.js). It takes a
// position as the bytes the game's module posted (the same type, built by the same compiler)
// and answers with the worker's own search (solver::SolvePosition).
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "solver/deal.h"
#include "solver/finder.h"
#include "solver/worker.h"

namespace {
// The last answer: verdict, then the solution as (from, to) pairs.
std::vector<std::uint8_t> answerBytes;
double answerNodes = 0, answerSeconds = 0;
}  // namespace

extern "C" {

// Searches the position at `bytes` for at most `seconds`; returns the answer's bytes (the
// verdict, 0 won, 1 lost, 2 unknown, then two bytes a move); spider_answer_size gives their
// number, spider_answer_nodes and spider_answer_seconds the search's size and time.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* spider_solve(const std::uint8_t* bytes, int size,
                                                      double seconds) {
    answerBytes.assign(1, 2);
    if (size != static_cast<int>(sizeof(solver::Position))) return answerBytes.data();
    solver::Position position;
    std::memcpy(static_cast<void*>(&position), bytes, sizeof position);
    solver::WorkerSettings settings;
    settings.seconds = seconds;
    solver::Answer answer;
    try {
        answer = solver::SolvePosition(position, settings);
    } catch (const std::bad_alloc&) {
        answer.verdict = solver::Verdict::Unknown;  // no memory for the search: nothing known
    }
    answerBytes[0] = answer.verdict == solver::Verdict::Won    ? 0
                     : answer.verdict == solver::Verdict::Lost ? 1
                                                               : 2;
    for (const solver::Move& m : answer.solution) {
        answerBytes.push_back(m.from);
        answerBytes.push_back(m.to);
    }
    answerNodes = static_cast<double>(answer.nodes);
    answerSeconds = answer.seconds;
    return answerBytes.data();
}

EMSCRIPTEN_KEEPALIVE int spider_answer_size() {
    return static_cast<int>(answerBytes.size());
}
EMSCRIPTEN_KEEPALIVE double spider_answer_nodes() {
    return answerNodes;
}
EMSCRIPTEN_KEEPALIVE double spider_answer_seconds() {
    return answerSeconds;
}

// For the benchmarks: the finder alone on the opening of a deal for at most `seconds`, as the
// desktop's tools/solve_deals runs it; the nodes and seconds are then read as above.
EMSCRIPTEN_KEEPALIVE void spider_bench_find(double number, int suits, double seconds) {
    const solver::Position start = solver::DealPosition(static_cast<std::uint32_t>(number), suits);
    solver::Budget budget;
    budget.seconds = seconds;
    const solver::SearchResult r = solver::FindWin(start, budget, solver::FinderOptions{});
    answerNodes = static_cast<double>(r.nodes);
    answerSeconds = r.seconds;
}

}  // extern "C"

int main() {
    return 0;
}
