// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/solver_link.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include "game/general.h"
#include "game/solver_bridge.h"
#include "game/winnable_deals.h"
#include "log/debug.h"
#include "platform/random.h"
#include "solver/deal.h"
#include "solver/worker.h"
#include "save/preferences.h"

namespace {

struct Known {
    solver::Position position;
    SolverLink::State state;
    std::vector<solver::Move> solution;
};

enum class Purpose { None, Table, Deal };

struct Link {
    std::unique_ptr<solver::SolverWorker> worker;
    std::uint64_t generation = 0;
    Purpose purpose = Purpose::None;  // what the newest submission was for
    int dealSuits = 0;                // for Purpose::Deal: the deal being tried
    std::uint32_t dealNumber = 0;
    std::optional<solver::Position> table;  // the table at the last Update
    SolverLink::State state = SolverLink::State::Thinking;
    std::vector<solver::Move> solution;  // from *table while Winnable
    bool waiting = false;                // *table was handed over, no answer yet
    std::deque<Known> recent;            // the newest first
    bool unavailable = false;            // no thread could be started: no more tries
    // Deal numbers to try come from here, never from the game's generator, so that a seeded
    // run deals what it always dealt.
    std::mt19937 dealRandom{static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ 0x5eed5eedu)};
};

Link& L() {
    static Link link;
    return link;
}

// The worker, started on first use; null when the system gives no thread for it.
solver::SolverWorker* Worker() {
    Link& l = L();
    if (!l.worker && !l.unavailable) {
        try {
            if (SolverLink::SimulateNoThread) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            l.worker = std::make_unique<solver::SolverWorker>();
        } catch (const std::system_error& failure) {
            l.unavailable = true;
            Debug::LogError(std::string("ERROR: no thread could be started for the solver (") + failure.what() +
                            "); the game goes on without it");
        }
    }
    return l.worker.get();
}

void Submit(const solver::Position& position, Purpose purpose) {
    Link& l = L();
    solver::SolverWorker* worker = Worker();
    if (!worker) {
        l.waiting = false;
        return;
    }
    l.generation += 1;
    l.purpose = purpose;
    worker->Submit(position, l.generation);
}

void Remember(const solver::Position& position, SolverLink::State state,
              const std::vector<solver::Move>& solution) {
    Link& l = L();
    l.recent.push_front({position, state, solution});
    if (static_cast<int>(l.recent.size()) > SolverLink::Remembered) l.recent.pop_back();
}

const Known* Recall(const solver::Position& position) {
    for (const Known& k : L().recent)
        if (k.position == position) return &k;
    return nullptr;
}

// The table changed to `now`: take what is known of it, or ask the thread.
void TableChanged(const solver::Position& now) {
    Link& l = L();
    const std::optional<solver::Position> before = l.table;
    const SolverLink::State stateBefore = l.state;
    std::vector<solver::Move> solutionBefore = std::move(l.solution);
    l.table = now;
    l.solution.clear();
    l.waiting = false;
    if (const Known* known = Recall(now)) {
        l.state = known->state;
        l.solution = known->solution;
        return;
    }
    if (stateBefore == SolverLink::State::Winnable && before && !solutionBefore.empty()) {
        solver::Position next = *before;
        if (next.Apply(solutionBefore.front()) && next == now) {
            // The move the solution makes: the rest of it still wins from here.
            l.state = SolverLink::State::Winnable;
            l.solution.assign(solutionBefore.begin() + 1, solutionBefore.end());
            return;
        }
    }
    l.state = SolverLink::State::Thinking;
    if (now.Won()) return;
    l.waiting = true;
    Submit(now, Purpose::Table);
}

void Collect() {
    Link& l = L();
    if (!l.worker) return;
    const std::optional<solver::Answer> answer = l.worker->Poll();
    if (!answer || answer->generation != l.generation) return;
    const Purpose purpose = l.purpose;
    l.purpose = Purpose::None;
    if (purpose == Purpose::Deal) {
        if (answer->verdict == solver::Verdict::Won)
            WinnableDeals::Offer(l.dealSuits, l.dealNumber);
        return;
    }
    if (purpose != Purpose::Table || !l.waiting || !l.table) return;
    l.waiting = false;
    if (answer->verdict == solver::Verdict::Won) {
        l.state = SolverLink::State::Winnable;
        l.solution = answer->solution;
    } else if (answer->verdict == solver::Verdict::Lost) {
        l.state = SolverLink::State::Lost;
    } else {
        Debug::Log("The solver ran out of budget; the status stays open");
        return;
    }
    Remember(*l.table, l.state, l.solution);
}

// With nothing to do for the table, one deal of the variant with the fewest ready is tried.
void LookForWinnableDeal() {
    Link& l = L();
    if (l.waiting || l.purpose != Purpose::None) return;
    if (!Preferences::OnlyWinnableDeals || platform::Random::Seeded())
        return;  // a seeded run deals from its seed
    int suits = 0;
    for (int s : {1, 2, 4})
        if (WinnableDeals::Wanted(s) && WinnableDeals::Ready(s) < WinnableDeals::ReadyPerVariant &&
            (!suits || WinnableDeals::Ready(s) < WinnableDeals::Ready(suits)))
            suits = s;
    if (!suits) return;
    l.dealSuits = suits;
    l.dealNumber = static_cast<std::uint32_t>(l.dealRandom());
    Submit(solver::DealPosition(l.dealNumber, suits), Purpose::Deal);
}

}  // namespace

bool SolverLink::Enabled = true;
bool SolverLink::SimulateNoThread = false;

bool SolverLink::Unavailable() { return L().unavailable; }

SolverLink::State SolverLink::Status() {
    return L().table ? L().state : State::Thinking;
}

const std::vector<solver::Move>& SolverLink::Solution() {
    static const std::vector<solver::Move> none;
    return Status() == State::Winnable ? L().solution : none;
}

bool SolverLink::Waiting() {
    return L().waiting;
}

bool SolverLink::Busy() {
    return L().waiting || L().purpose != Purpose::None;
}

void SolverLink::Update() {
    Link& l = L();
    if (!Enabled) {
        if (l.worker) l = Link();  // stops the thread
        return;
    }
    Collect();
    std::optional<solver::Position> now;
    if (General::ChosenGame > 0) now = solver_bridge::PositionFromTable();
    if (!now) {
        if (l.waiting && l.worker) {
            l.worker->Cancel();  // no table to answer for any more
            l.purpose = Purpose::None;
        }
        l.table.reset();
        l.waiting = false;
        l.state = State::Thinking;
        l.solution.clear();
    } else if (!l.table || !(*now == *l.table)) {
        TableChanged(*now);
    }
    LookForWinnableDeal();
}

void SolverLink::ResetState() {
    SimulateNoThread = false;
    L() = Link();
}
