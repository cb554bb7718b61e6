// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assist/solver_link.h"

#include <algorithm>
#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <system_error>
#include <unordered_map>

#include "game/assist/solver_bridge.h"
#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "game/deals/winnable_deals.h"
#include "game/game.h"
#include "game/timings.h"
#include "log/debug.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "save/preferences.h"
#include "solver/deal.h"
#include "solver/repair.h"
#include "solver/worker.h"

namespace {

// What is known of one table: its answer, or the solver time spent on it without one.
struct Known {
    solver::Position position;
    SolverLink::State state = SolverLink::State::Thinking;
    std::vector<solver::Move> solution;
    double searched = 0;  // solver seconds spent on it without an answer
    bool undecided = false;

    std::size_t Bytes() const { return sizeof(Known) + solution.capacity() * sizeof(solver::Move); }
};

struct KeyHash {
    std::size_t operator()(const solver::Key& k) const {
        return static_cast<std::size_t>(k.a ^ (k.b >> 7));
    }
};

// The tables met in this game, the most recently met first, within a count and a byte cap.
class Memory {
  public:
    const Known* Find(const solver::Position& p) {
        const auto it = index_.find(p.KeyOf(false));
        if (it == index_.end() || !(it->second->position == p)) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &*it->second;
    }
    void Keep(Known known) {
        const solver::Key key = known.position.KeyOf(false);
        if (const auto it = index_.find(key); it != index_.end()) {
            bytes_ -= it->second->Bytes();
            entries_.erase(it->second);
            index_.erase(it);
        }
        bytes_ += known.Bytes();
        entries_.push_front(std::move(known));
        index_[key] = entries_.begin();
        while (!entries_.empty() && (static_cast<int>(entries_.size()) > SolverLink::Remembered ||
                                     bytes_ > SolverLink::RememberedBytes)) {
            bytes_ -= entries_.back().Bytes();
            index_.erase(entries_.back().position.KeyOf(false));
            entries_.pop_back();
        }
    }

  private:
    std::list<Known> entries_;
    std::unordered_map<solver::Key, std::list<Known>::iterator, KeyHash> index_;
    std::size_t bytes_ = 0;
};

enum class Purpose { None, Table, Deal };

struct Link {
    std::unique_ptr<solver::SolverWorker> worker;
    std::uint64_t generation = 0;
    Purpose purpose = Purpose::None;  // what the newest submission was for
    int dealSuits = 0;                // for Purpose::Deal: the deal being tried
    std::uint32_t dealNumber = 0;
    std::optional<std::uint64_t> signature;    // of the table at the last look
    std::optional<solver::Position> table;     // the table at the last change
    std::optional<solver::Position> inFlight;  // the table the thread searches (Purpose::Table)
    SolverLink::State state = SolverLink::State::Thinking;
    std::vector<solver::Move> solution;  // from *table while Winnable
    bool waiting = false;                // an answer for *table is awaited
    bool submitted = false;              // and *table was handed over (else: cards in flight)
    double searched = 0;                 // solver seconds spent on *table without an answer
    bool undecided = false;              // *table had all the searches it may get
    double submittedAt = 0;              // the runtime's real clock when it was handed over
    double restingSince = 0;             // the runtime's real clock at the last change or flight
    bool firstSlice = false;             // the search in flight is a table's short first slice
    int tableSearches = 0;               // searches handed over for tables
    bool clockStarted = false;           // submittedAt is set for *table
    std::optional<SolverLink::State> lastAnswer;  // the last answer given, for the status line
    bool shippedOpening = false;  // *table is the opening of a deal of a shipped solved list
    Memory memory;
    bool unavailable = false;  // no thread could be started: no more tries
    bool listening = false;    // to the game's changes of the table
    bool tableTold = true;     // a change of the table was told since the last look at it
    // Deal numbers to try come from here, never from the game's generator, so that a seeded
    // run deals what it always dealt.
    std::mt19937 dealRandom{static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ 0x5eed5eedu)};
};

// The link as the game object holds it, and its answer as the parts below the link read it.
struct LinkHolder final : solver_link_state::Holder {
    Link link;

    SolverAnswer Status() const override {
        return link.table ? link.state : SolverAnswer::Thinking;
    }
    const std::vector<solver::Move>& Solution() const override {
        static const std::vector<solver::Move> none;
        return Status() == SolverAnswer::Winnable ? link.solution : none;
    }
};

LinkHolder& Holder() {
    auto& holder = Game::Current().solverLink.link;
    if (!holder) holder = std::make_unique<LinkHolder>();
    return static_cast<LinkHolder&>(*holder);
}

Link& L() {
    return Holder().link;
}

// The worker, started on first use; null when the system gives no thread for it.
solver::SolverWorker* Worker() {
    Link& l = L();
    if (!l.worker && !l.unavailable) {
        try {
            if (SolverLink::SimulateNoThread())
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            solver::WorkerSettings settings;
            settings.seconds = SolverLink::FirstSeconds();
            settings.idlePriority = SolverLink::IdlePriority();
            l.worker = std::make_unique<solver::SolverWorker>(settings);
        } catch (const std::system_error& failure) {
            l.unavailable = true;
            Debug::LogError(std::string("ERROR: no thread could be started for the solver (") +
                            failure.what() + "); the game goes on without it");
        }
    }
    return l.worker.get();
}

void Submit(const solver::Position& position, Purpose purpose, double seconds) {
    Link& l = L();
    solver::SolverWorker* worker = Worker();
    if (!worker) {
        l.waiting = false;
        return;
    }
    l.generation += 1;
    l.purpose = purpose;
    worker->Submit(position, l.generation, seconds);
    l.firstSlice = purpose == Purpose::Table && seconds <= timings::SolverFirstSlice;
    if (purpose == Purpose::Table) l.tableSearches += 1;
    if (purpose == Purpose::Table)
        l.inFlight = position;
    else
        l.inFlight.reset();
}

// Something keeps the table from resting: it changed, a card is in flight, the player acts.
void Stir(Link& l) {
    l.restingSince = platform::Runtime::Get().realTime();
}

// The table has rested long enough for a search: the one place that decides when the solver may
// start on the table on the screen (a told change of the table, a card in flight or held and a
// key each call Stir).
bool Rested(const Link& l, double seconds = timings::SolverRest) {
    return platform::Runtime::Get().realTime() - l.restingSince > seconds;
}

// The budget of the next search of the present table: a short first slice, then the first full
// search, then as much as was spent so far (each search starts afresh, so doubling wastes at
// most half), within the cap.
double NextBudget() {
    const Link& l = L();
    if (l.searched <= 0) return std::min(timings::SolverFirstSlice, SolverLink::FirstSeconds());
    const double left = SolverLink::FirstSeconds() + SolverLink::ExtraSeconds() - l.searched;
    return std::min(left, std::max(l.searched, SolverLink::FirstSeconds()));
}

// A win from `now`, made from the win known for the table before when the player's move `m`
// left it: the same moves (the move did not touch them), the same without that move (the
// player made it early), or the move taken back first. Each is replayed before it is used; the
// checks cost far less than a frame.
std::optional<std::vector<solver::Move>> RepairedWin(const solver::Position& now,
                                                     const std::vector<solver::Move>& before,
                                                     const solver::Move& m) {
    if (solver::ReplayWins(now, before)) return before;
    const auto early = std::find(before.begin(), before.end(), m);
    if (early != before.end()) {
        std::vector<solver::Move> rest(before.begin(), early);
        rest.insert(rest.end(), early + 1, before.end());
        if (solver::ReplayWins(now, rest)) return rest;
    }
    if (!m.IsDeal()) {
        std::vector<solver::Move> back{{m.to, m.from}};
        back.insert(back.end(), before.begin(), before.end());
        if (solver::ReplayWins(now, back)) return back;
    }
    return std::nullopt;
}

void Answered(SolverLink::State state) {
    Link& l = L();
    l.state = state;
    l.lastAnswer = state;
}

// `now` is the opening table of the deal being played, and that deal is on the variant's
// shipped list of solved deals: it is known to be winnable before any search.
bool IsShippedOpening(const solver::Position& now) {
    const int suits = General::ChosenGame();
    if (!DealNumber::Current() || (suits != 1 && suits != 2 && suits != 4)) return false;
    const std::span<const std::uint32_t> shipped = WinnableDeals::Shipped(suits);
    if (std::find(shipped.begin(), shipped.end(), *DealNumber::Current()) == shipped.end())
        return false;
    return now == solver::DealPosition(*DealNumber::Current(), suits);
}

// The table changed to `now`: take what is known of it, or ask the thread (once it rests).
void TableChanged(const solver::Position& now) {
    Link& l = L();
    Stir(l);
    l.shippedOpening = IsShippedOpening(now);
    const std::optional<solver::Position> before = l.table;
    const SolverLink::State stateBefore = l.state;
    std::vector<solver::Move> solutionBefore = std::move(l.solution);
    // What the table before had been given, kept for a return to it.
    if (before && l.waiting && l.searched > 0)
        l.memory.Keep({*before, SolverLink::State::Thinking, {}, l.searched, l.undecided});
    // A search still running for the table before goes on until a new table needs the thread:
    // its answer is kept, so that a return to that table (undo, redo) finds it.
    l.table = now;
    l.solution.clear();
    l.waiting = l.submitted = l.undecided = l.clockStarted = false;
    l.searched = 0;
    l.state = SolverLink::State::Thinking;
    if (const Known* known = l.memory.Find(now)) {
        if (known->state != SolverLink::State::Thinking) {
            Answered(known->state);
            l.solution = known->solution;
            return;
        }
        l.searched = known->searched;
        l.undecided = known->undecided;
        if (l.undecided) {
            l.lastAnswer.reset();
            return;
        }
    }
    if (stateBefore == SolverLink::State::Winnable && before && !solutionBefore.empty()) {
        solver::Position next = *before;
        if (next.Apply(solutionBefore.front()) && next == now) {
            // The move the solution makes: the rest of it still wins from here.
            Answered(SolverLink::State::Winnable);
            l.solution.assign(solutionBefore.begin() + 1, solutionBefore.end());
            return;
        }
        // Another move: the known win often still serves, as it is or with the move taken back.
        if (const std::optional<solver::Move> m = solver::MoveBetween(*before, now)) {
            if (std::optional<std::vector<solver::Move>> win =
                    RepairedWin(now, solutionBefore, *m)) {
                Answered(SolverLink::State::Winnable);
                l.solution = std::move(*win);
                l.memory.Keep({now, l.state, l.solution, 0, false});
                return;
            }
        }
    }
    // Every position one move or deal after a lost one is lost too: had it a win, the position
    // before would have had one.
    if (stateBefore == SolverLink::State::Lost && before && solver::MoveBetween(*before, now)) {
        Answered(SolverLink::State::Lost);
        l.memory.Keep({now, l.state, {}, 0, false});
        return;
    }
    if (now.Won()) return;
    l.waiting = true;
    if (l.purpose == Purpose::Table && l.inFlight && *l.inFlight == now) {
        // Back to the table the thread is still searching: its search goes on.
        l.submitted = l.clockStarted = true;
        l.submittedAt = platform::Runtime::Get().realTime();
    } else if (l.purpose == Purpose::Table && l.inFlight && !l.firstSlice && l.worker) {
        // A long search of a table the player has left would run on while this one rests: it
        // stops, so that playing on costs no solver time. (A first slice is short: it ends, and
        // its answer is kept for its table.)
        l.worker->Cancel();
        l.purpose = Purpose::None;
        l.inFlight.reset();
    }
}

// Hands the present table to the thread once it has rested: while cards fly, or soon after a
// move, the player is usually about to act again.
void SubmitWhenRested() {
    Link& l = L();
    if (!l.waiting || l.submitted || !l.table) return;
    // The thread is started at once, so that a system without one is known (and said) at once.
    if (!Worker()) {
        l.waiting = false;
        return;
    }
    // The short first slice needs only a frame of calm; the full searches the whole rest.
    if (!Rested(l, l.searched <= 0 ? 0 : timings::SolverRest)) return;
    // The first search of the table starts the line's clock; later ones do not reset it.
    if (!l.clockStarted) l.submittedAt = platform::Runtime::Get().realTime();
    l.clockStarted = true;
    l.submitted = true;
    Submit(*l.table, Purpose::Table, NextBudget());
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
    if (purpose != Purpose::Table || !l.inFlight) return;
    const solver::Position searched = std::move(*l.inFlight);
    l.inFlight.reset();
    // The answer is for the table on the screen, or for one the player left while it was
    // searched; either way it is kept for that table.
    const bool current = l.waiting && l.table && *l.table == searched;
    if (answer->verdict == solver::Verdict::Won || answer->verdict == solver::Verdict::Lost) {
        const SolverLink::State state = answer->verdict == solver::Verdict::Won
                                            ? SolverLink::State::Winnable
                                            : SolverLink::State::Lost;
        l.memory.Keep({searched, state, answer->solution, 0, false});
        if (!current) return;
        Answered(state);
        l.solution = answer->solution;
        l.waiting = false;
        l.searched = 0;
        return;
    }
    // No answer within the budget: the table is searched again with more time while the player
    // stays, until the cap; then the solver cannot tell.
    double spent = answer->seconds;
    if (current)
        spent += l.searched;
    else if (const Known* known = l.memory.Find(searched))
        spent += known->searched;
    const bool undecided = spent + 1e-3 >= SolverLink::FirstSeconds() + SolverLink::ExtraSeconds();
    l.memory.Keep({searched, SolverLink::State::Thinking, {}, spent, undecided});
    if (!current) return;
    l.searched = spent;
    l.submitted = false;
    if (undecided) {
        Debug::Log("The solver found no answer within its budget; the status says so");
        l.waiting = false;
        l.undecided = true;
        l.lastAnswer.reset();
    }
}

// With nothing to do for the table, one deal of the variant with the fewest ready is tried,
// but only for a variant whose shipped list has no unplayed deal left.
void LookForWinnableDeal() {
    Link& l = L();
    if (l.waiting || l.purpose != Purpose::None) return;
    if (!Preferences::OnlyWinnableDeals() || platform::Random::Seeded())
        return;  // a seeded run deals from its seed
    int suits = 0;
    for (int s : {1, 2, 4})
        if (WinnableDeals::Wanted(s) && WinnableDeals::ShippedLeft(s) == 0 &&
            WinnableDeals::Ready(s) < WinnableDeals::ReadyPerVariant &&
            (!suits || WinnableDeals::Ready(s) < WinnableDeals::Ready(suits)))
            suits = s;
    if (!suits) return;
    l.dealSuits = suits;
    l.dealNumber = static_cast<std::uint32_t>(l.dealRandom());
    Submit(solver::DealPosition(l.dealNumber, suits), Purpose::Deal, SolverLink::FirstSeconds());
}

}  // namespace

bool& SolverLink::Enabled() {
    return Game::Current().solverLink.Enabled;
}
bool& SolverLink::SimulateNoThread() {
    return Game::Current().solverLink.SimulateNoThread;
}

bool SolverLink::Unavailable() {
    return L().unavailable;
}

double& SolverLink::FirstSeconds() {
    return Game::Current().solverLink.FirstSeconds;
}
double& SolverLink::ExtraSeconds() {
    return Game::Current().solverLink.ExtraSeconds;
}
bool& SolverLink::IdlePriority() {
    return Game::Current().solverLink.IdlePriority;
}

SolverLink::State SolverLink::Status() {
    return Holder().Status();
}

const std::vector<solver::Move>& SolverLink::Solution() {
    return Holder().Solution();
}

bool SolverLink::Waiting() {
    return L().waiting;
}

bool SolverLink::Searching() {
    return L().waiting && L().submitted;
}

int SolverLink::TableSearches() {
    return L().tableSearches;
}

bool SolverLink::Busy() {
    return L().waiting || L().purpose != Purpose::None;
}

std::optional<solver::Move> SolverLink::KnownNextMove(const solver::Position& table) {
    Link& l = L();
    if (l.table && *l.table == table)
        return l.state == State::Winnable && !l.solution.empty()
                   ? std::optional<solver::Move>(l.solution.front())
                   : std::nullopt;
    const Known* known = l.memory.Find(table);
    if (!known || known->state != State::Winnable || known->solution.empty()) return std::nullopt;
    return known->solution.front();
}

bool SolverLink::ShippedDeal() {
    return L().table && L().shippedOpening;
}

bool SolverLink::Undecided() {
    return L().table && L().undecided;
}

double SolverLink::SearchedSeconds() {
    return L().searched;
}

double SolverLink::WaitedSeconds() {
    const Link& l = L();
    return l.waiting && l.submitted ? platform::Runtime::Get().realTime() - l.submittedAt : 0;
}

std::optional<SolverLink::State> SolverLink::LastAnswer() {
    return L().lastAnswer;
}

void SolverLink::Update() {
    Link& l = L();
    if (!Enabled()) {
        if (l.worker) l = Link();  // stops the thread
        return;
    }
    Collect();
    if (!l.listening) {
        l.listening = true;
        for (GameChange change :
             {GameChange::Dealt, GameChange::TableChanged, GameChange::GameEnded})
            Game::Current().changes.Listen(change, [] { L().tableTold = true; });
    }
    // The table is looked at only when a change of it was told: a frame without one has the
    // table of the last look.
    std::optional<std::uint64_t> signature = l.signature;
    if (l.tableTold) {
        l.tableTold = false;
        signature.reset();
        if (General::ChosenGame() > 0) signature = solver_bridge::TableSignature();
    }
    if (signature != l.signature) {
        l.signature = signature;
        std::optional<solver::Position> now;
        if (signature) now = solver_bridge::PositionFromTable();
        if (!now) {
            if (l.purpose == Purpose::Table && l.worker) {
                l.worker->Cancel();  // no table to answer for any more
                l.purpose = Purpose::None;
                l.inFlight.reset();
            }
            l.table.reset();
            l.shippedOpening = false;
            l.waiting = l.submitted = l.undecided = false;
            l.searched = 0;
            l.state = State::Thinking;
            l.solution.clear();
            // A table that cannot be read for a moment (being laid out) keeps the last answer
            // for the line; with no game there is none.
            if (!signature) l.lastAnswer.reset();
        } else if (!l.table || !(*now == *l.table)) {
            TableChanged(*now);
        }
    }
    platform::Runtime& rt = platform::Runtime::Get();
    // A card in flight, a card held (a drag under way) or a key: the player is acting.
    if (rt.animations().CountMoving() > 0 || rt.pointerHeld() || !rt.keysPressedThisFrame().empty())
        Stir(l);
    SubmitWhenRested();
    LookForWinnableDeal();
    if (l.waiting && !l.submitted) {
        // Resting: the next look is due when the rest is over (a flight's frames come anyway),
        // or at once for a first slice.
        const double left =
            l.searched <= 0 ? 0 : timings::SolverRest - (rt.realTime() - l.restingSince);
        rt.RequestFrameWithin(static_cast<float>(std::max<double>(timings::StatusPoll, left)));
    } else if (l.waiting) {
        rt.RequestFrameWithin(timings::StatusPoll);
    } else if (Busy()) {
        rt.RequestFrameWithin(timings::DealPoll);  // a deal may be found
    }
}

bool SolverLink::TableRested() {
    return Rested(L());
}

double SolverLink::RestLeft() {
    const double rested = platform::Runtime::Get().realTime() - L().restingSince;
    return std::max(0.0, timings::SolverRest - rested);
}

std::optional<SolverLink::Record> SolverLink::Recall(const solver::Position& table) {
    Link& l = L();
    if (l.table && *l.table == table && (l.state != State::Thinking || l.searched > 0))
        return Record{l.state, l.solution, l.searched};
    const Known* known = l.memory.Find(table);
    if (!known) return std::nullopt;
    return Record{known->state, known->solution, known->searched};
}

void SolverLink::Learn(const solver::Position& position, State state,
                       const std::vector<solver::Move>& solution, double searchedSeconds) {
    Link& l = L();
    if (state == State::Thinking) {
        // Time spent elsewhere without an answer: the link's next search of that table is a
        // full one, and the way back does not search it again with as little.
        if (searchedSeconds <= 0) return;
        if (l.table && *l.table == position) {
            l.searched = std::max(l.searched, searchedSeconds);
            return;
        }
        const Known* known = l.memory.Find(position);
        if (known && known->state != State::Thinking) return;
        const double had = known ? known->searched : 0;
        l.memory.Keep({position,
                       State::Thinking,
                       {},
                       std::max(had, searchedSeconds),
                       known && known->undecided});
        return;
    }
    if (state == State::Winnable && !solver::ReplayWins(position, solution)) return;
    const std::vector<solver::Move> kept =
        state == State::Winnable ? solution : std::vector<solver::Move>{};
    l.memory.Keep({position, state, kept, 0, false});
    // The table on the screen waits for exactly this answer: it has it now.
    if (l.waiting && l.table && *l.table == position) {
        Answered(state);
        l.solution = kept;
        l.waiting = false;
        l.searched = 0;
    }
}

void SolverLinkStep::Awake() {
    Game::Current().changes.knownMove = [](std::size_t& from, std::size_t& to) {
        const std::optional<solver::Position> table = solver_bridge::PositionFromTable();
        const std::optional<solver::Move> best =
            table ? SolverLink::KnownNextMove(*table) : std::nullopt;
        if (!best || best->IsDeal()) return false;
        from = best->from;
        to = best->to;
        return true;
    };
}

void SolverLinkStep::Update() {
    SolverLink::Update();
}
