// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assist/win_back.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <system_error>
#include <vector>

#include "cards/playing_card.h"
#include "game/assist/solver_bridge.h"
#include "game/assist/solver_link.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "hints/hint.h"
#include "history/history.h"
#include "log/debug.h"
#include "scoring/time_menager.h"
#include "solver/worker.h"
#include "ui/windows_menager.h"

WinBack::Budget& WinBack::Limits() {
    return Game::Current().coach.Limits;
}
int& WinBack::AskAbove() {
    return Game::Current().coach.AskAbove;
}

namespace win_back_search {

using Clock = std::chrono::steady_clock;

struct Entry {
    solver::Position position;
    enum class Known { Open, Winnable, Lost, Tried } known = Known::Open;
    std::vector<solver::Move> solution;  // while Winnable: replays to a win from position
    double searched = 0;                 // the longest budget a search of it had without an answer
};

struct Back {
    // trail[i] is the table after base + i steps of the history.
    int base = 0;
    std::vector<Entry> trail;
    bool endSeenBefore = false;  // the last entry was the table at the previous Update too
    WinBack::State state = WinBack::State::Idle;
    int win = -1;        // the newest depth won from (a replayed win); -1: none yet
    int above = -1;      // the oldest depth tried without a win (proved lost or not settled)
    int stride = 1;      // how far back the next try goes while no win is found
    int submitted = -1;  // the depth on the thread, -1: none
    double submittedBudget = 0;  // the per-position budget it was handed with
    int searches = 0;            // positions handed to the thread
    std::uint64_t generation = 0;
    int found = -1;
    bool refining = false;       // Found, and newer positions are still being tried
    double settledSeconds = -1;  // from the proof of the loss to the end of the search
    Clock::time_point started;
    double answerSeconds = -1;
    bool pending = false;  // a press waits for the answer
    std::optional<WinBack::LostMove> lost;
    int lostDepth = -1;
    std::unique_ptr<solver::SolverWorker> worker;
    bool noThread = false;   // no thread could be started for the search
    double passSeconds = 0;  // the per-position budget of this pass over the trail
};

}  // namespace win_back_search

namespace {

using win_back_search::Back;
using win_back_search::Clock;
using win_back_search::Entry;

Back& B() {
    auto& back = Game::Current().coach.back;
    if (!back) back = {new Back, {[](Back* made) { delete made; }}};
    return *back;
}

int EndDepth() {
    const Back& b = B();
    return b.base + static_cast<int>(b.trail.size()) - 1;
}

Entry* At(int depth) {
    Back& b = B();
    const int i = depth - b.base;
    if (i < 0 || i >= static_cast<int>(b.trail.size())) return nullptr;
    return &b.trail[static_cast<std::size_t>(i)];
}

// Ends the search. A position on the thread that stays on the trail (`keepProbe`: the game only
// went on) is searched to the end of its budget, and what is found is kept for it.
void StopSearch(bool keepProbe = false) {
    Back& b = B();
    if (!keepProbe) {
        if (b.worker && b.submitted >= 0) b.worker->Cancel();
        b.submitted = -1;
    }
    b.state = WinBack::State::Idle;
    b.pending = false;
    b.found = -1;
    b.refining = false;
}

void Restart(int depth, const solver::Position& position) {
    Back& b = B();
    StopSearch();
    b.base = depth;
    b.trail.clear();
    b.trail.push_back({position, Entry::Known::Open, {}, 0});
    b.endSeenBefore = false;
}

// The search's thread, started once (each position is handed over with its pass's budget); null
// when the system gives no thread for it.
solver::SolverWorker* Worker() {
    Back& b = B();
    if (!b.worker && !b.noThread) {
        try {
            b.worker = std::make_unique<solver::SolverWorker>();
        } catch (const std::system_error& failure) {
            b.noThread = true;
            Debug::LogError(std::string("ERROR: no thread could be started for the way back (") +
                            failure.what() + "); no earlier position is searched");
        }
    }
    return b.worker.get();
}

std::string CardName(solver::Card card) {
    static const char* const ranks[14] = {"",  "A", "2", "3",  "4", "5", "6",
                                          "7", "8", "9", "10", "J", "Q", "K"};
    static const char* const suits[5] = {"", "♣", "♦", "♥", "♠"};
    const int rank = solver::RankOf(card), suit = solver::SuitOf(card);
    if (rank < 1 || rank > 13 || suit < 1 || suit > 4) return "?";
    return std::string(ranks[rank]) + suits[suit];
}

// The step from depth d to d + 1 of the trail, named.
std::optional<WinBack::LostMove> NameStep(int depth) {
    const Entry* before = At(depth);
    const Entry* after = At(depth + 1);
    if (!before || !after) return std::nullopt;
    std::vector<solver::Move> moves;
    before->position.LegalMoves(moves);
    for (const solver::Move& m : moves) {
        solver::Position p = before->position;
        if (!p.Apply(m) || !(p == after->position)) continue;
        WinBack::LostMove lost;
        lost.step = depth + 1;
        lost.move = m;
        // The step lost the game only if the position after it was proved lost; when the
        // search merely ran out of time there, no step is blamed: the player is told how far
        // back the newest known win was.
        lost.proved = after->known == Entry::Known::Lost;
        const solver::Position& q = before->position;
        if (!m.IsDeal()) lost.movedCards = q.MovedCount(m);
        if (!lost.proved) {
            const int steps = EndDepth() - depth;
            lost.text = "Went back " + std::to_string(steps) + (steps == 1 ? " step" : " steps") +
                        " to where a win is known";
            return lost;
        }
        if (m.IsDeal()) {
            lost.text = "This deal lost the game";
            return lost;
        }
        const solver::Card foot = q.At(m.from, q.Size(m.from) - lost.movedCards);
        lost.text = "This move lost the game: " + CardName(foot) + " from column " +
                    std::to_string(m.from + 1) +
                    (q.Size(m.to) ? " onto " + CardName(q.Top(m.to))
                                  : " into the empty column " + std::to_string(m.to + 1));
        return lost;
    }
    return std::nullopt;
}

void Answer(WinBack::State state, int found) {
    Back& b = B();
    b.state = state;
    b.found = found;
    b.answerSeconds = std::chrono::duration<double>(Clock::now() - b.started).count();
    if (state == WinBack::State::Found)
        Debug::Log("Back to a win: " + std::to_string(EndDepth() - found) +
                   " steps back, found in " + std::to_string(b.answerSeconds) + " s");
    else
        Debug::Log("Back to a win: none within the budget");
}

void GoBack() {
    Back& b = B();
    const int target = b.found;
    const int steps = EndDepth() - target;
    if (target < b.base || steps <= 0 ||
        static_cast<int>(History::StepsHistory().size()) != EndDepth())
        return;
    b.lost = NameStep(target);
    General::ChosenCard_Deselect();
    Hint::Deselect();
    for (int i = 0; i < steps; ++i) History::Back();  // as Undo pressed that many times
    // A position passed on the way may have had no useful move and opened the game-over
    // window; the one gone back to can be won, so the game goes on.
    if (WindowsMenager::IsThisActiveWindow("GameOver")) {
        WindowsMenager::CloseActiveWindow();
        TimeMenager::ResumeTimer();
    }
    b.lostDepth = target;
    b.pending = false;
    SolverLink::Update();  // the status follows the table gone back to within this frame
    // The table now stands at the found position; the trail follows at the next Update.
    Debug::Log("Went back " + std::to_string(steps) + " steps to where the game could be won");
}

// Far back, the player is asked first (the question's Yes goes back); near, it goes back now.
void GoBackOrAsk() {
    Back& b = B();
    b.pending = false;
    const int steps = EndDepth() - b.found;
    if (steps <= WinBack::AskAbove()) {
        GoBack();
        return;
    }
    WindowsMenager::PopUpSureForBackToWinnable(steps);
}

// The newest earlier position known to be won from (its win replayed); -1 when none is.
// Positions between it and the end that the search could not settle may be winnable too, but
// nothing is claimed of them.
int NewestKnownWin() {
    Back& b = B();
    for (int d = EndDepth() - 1; d >= b.base; --d) {
        const Entry* e = At(d);
        if (e->known == Entry::Known::Winnable && solver::ReplayWins(e->position, e->solution))
            return d;
    }
    return -1;
}

// The search ends: at the newest position won from, if any.
void Conclude() {
    Back& b = B();
    const int known = NewestKnownWin();
    if (b.state != WinBack::State::Found)
        Answer(known >= 0 ? WinBack::State::Found : WinBack::State::NoneInTime, known);
    b.found = known;
    b.refining = false;
    b.submitted = -1;
    b.settledSeconds = std::chrono::duration<double>(Clock::now() - b.started).count();
}

// What the status's searches know of a position, taken for it: a win (replayed), a proof of
// loss, or so much time without an answer that a search with `budget` would find nothing more
// (it counts as tried). The way back never searches a position the status has settled.
void Recall(Entry& e, double budget) {
    const std::optional<SolverLink::Record> known = SolverLink::Recall(e.position);
    if (known && known->state == SolverLink::State::Winnable &&
        solver::ReplayWins(e.position, known->solution)) {
        e.known = Entry::Known::Winnable;
        e.solution = known->solution;
    } else if (known && known->state == SolverLink::State::Lost) {
        e.known = Entry::Known::Lost;
    } else if (std::max(e.searched, known ? known->searchedSeconds : 0.0) >= budget) {
        e.known = Entry::Known::Tried;
    }
}

// The thread's answer for the position it had, kept for that position (and told to the status,
// so that it never searches it again); the depth it was for, once it is there.
std::optional<int> CollectProbe() {
    Back& b = B();
    if (b.submitted < 0 || !b.worker) return std::nullopt;
    const std::optional<solver::Answer> answer = b.worker->Poll();
    if (!answer || answer->generation != b.generation) return std::nullopt;
    const int depth = b.submitted;
    b.submitted = -1;
    Entry* e = At(depth);
    if (!e) return std::nullopt;
    if (answer->verdict == solver::Verdict::Won &&
        solver::ReplayWins(e->position, answer->solution)) {
        e->known = Entry::Known::Winnable;
        e->solution = answer->solution;
        SolverLink::Learn(e->position, SolverLink::State::Winnable, e->solution);
    } else if (answer->verdict == solver::Verdict::Lost) {
        e->known = Entry::Known::Lost;
        SolverLink::Learn(e->position, SolverLink::State::Lost, {});
    } else {
        e->known = Entry::Known::Tried;
        e->searched = std::max(e->searched, std::max(b.submittedBudget, answer->seconds));
        SolverLink::Learn(e->position, SolverLink::State::Thinking, {}, e->searched);
    }
    return depth;
}

// The depth the search tries next, from the newest back: while no win is found it steps back
// by strides that double (1, 2, 4, ... below the oldest position tried without a win); once one
// is, it halves the gap between that position and the oldest one tried without a win, since a
// position after a lost one is lost too. -1 when the border is found (or the trail tried).
int NextProbe() {
    Back& b = B();
    if (b.win >= 0) return b.above - b.win > 1 ? (b.win + b.above) / 2 : -1;
    if (b.above <= b.base) return -1;
    return std::max(b.base, b.above - b.stride);
}

// What became known of the position at `depth`: a replayed win, or none (lost, or not settled).
void Learn(int depth, bool won) {
    Back& b = B();
    if (won) {
        b.win = std::max(b.win, depth);
        // The first win found is the answer at once; newer positions are tried after it.
        if (b.state == WinBack::State::Searching) {
            Answer(WinBack::State::Found, b.win);
            b.refining = true;
        }
        b.found = b.win;
    } else {
        b.above = std::min(b.above, depth);
        b.stride *= 2;
    }
}

// One step of the search: collects the thread's answer and hands it the next position.
void Search() {
    Back& b = B();
    if (Clock::now() - b.started > std::chrono::duration<double>(WinBack::Limits().totalSeconds)) {
        if (b.worker && b.submitted >= 0) b.worker->Cancel();
        Conclude();
        return;
    }
    if (b.submitted >= 0) {
        const std::optional<int> depth = CollectProbe();
        if (!depth) return;
        const Entry* e = At(*depth);
        if (e) Learn(*depth, e->known == Entry::Known::Winnable);
    }
    // A new search waits until the table has rested, as the status's does.
    if (!SolverLink::TableRested()) return;
    for (int probe;;) {
        probe = NextProbe();
        if (probe < 0 && b.win < 0 && b.passSeconds * 2 <= WinBack::Limits().totalSeconds) {
            // Back to the oldest position without a win found: the positions that were not
            // settled are tried again, each with twice the time.
            b.passSeconds *= 2;
            for (Entry& e : b.trail)
                if (e.known == Entry::Known::Tried) e.known = Entry::Known::Open;
            b.above = EndDepth();
            b.stride = 1;
            probe = NextProbe();
        }
        if (probe < 0) break;
        Entry* e = At(probe);
        if (e->known == Entry::Known::Winnable && solver::ReplayWins(e->position, e->solution)) {
            Learn(probe, true);
            continue;
        }
        if (e->known == Entry::Known::Open) Recall(*e, b.passSeconds);
        if (e->known == Entry::Known::Winnable) {
            Learn(probe, true);
            continue;
        }
        if (e->known != Entry::Known::Open) {
            Learn(probe, false);
            continue;
        }
        solver::SolverWorker* worker = Worker();
        if (!worker) break;
        b.generation += 1;
        worker->Submit(e->position, b.generation, b.passSeconds);
        b.submitted = probe;
        b.submittedBudget = b.passSeconds;
        b.searches += 1;
        return;
    }
    Conclude();
}

// What the solver says of the table, taken for the trail's last entry once the table has
// stood still since the previous Update (so that the status is for that very table).
void NoteStatus(Entry& end) {
    if (end.known != Entry::Known::Open) return;
    switch (SolverLink::Status()) {
        case SolverLink::State::Winnable:
            if (solver::ReplayWins(end.position, SolverLink::Solution())) {
                end.known = Entry::Known::Winnable;
                end.solution = SolverLink::Solution();
            }
            break;
        case SolverLink::State::Lost:
            end.known = Entry::Known::Lost;
            break;
        case SolverLink::State::Thinking:
            break;
    }
}

}  // namespace

WinBack::State WinBack::Status() {
    return B().state;
}

int WinBack::FoundDepth() {
    return B().state == State::Found ? B().found : -1;
}

double WinBack::AnswerSeconds() {
    return B().answerSeconds;
}

bool WinBack::Busy() {
    const Back& b = B();
    // A search due once the table has rested counts as under way.
    return b.state == State::Searching || b.refining || b.submitted >= 0 ||
           (b.state == State::Idle && Offered());
}

int WinBack::Searches() {
    return B().searches;
}

bool WinBack::Settled() {
    return (B().state == State::Found && !B().refining) || B().state == State::NoneInTime;
}

double WinBack::SettledSeconds() {
    return B().settledSeconds;
}

bool WinBack::Offered() {
    const Back& b = B();
    return General::ChosenGame() > 0 && !b.trail.empty() && b.base < EndDepth() &&
           b.trail.back().known == Entry::Known::Lost;
}

void WinBack::Confirm() {
    WindowsMenager::CloseActivePopUp();
    if (B().state == State::Found && !B().refining && Offered()) GoBack();
}

int WinBack::StepsBack() {
    const Back& b = B();
    return b.state == State::Found && b.found >= b.base ? EndDepth() - b.found : 0;
}

std::optional<WinBack::LostMove> WinBack::Lost() {
    return B().lost;
}

std::pair<PlayingCard*, PlayingCard*> WinBack::LostMoveCards() {
    const std::optional<LostMove>& lost = B().lost;
    if (!lost || !lost->proved || lost->move.IsDeal() || lost->move.from >= 10 ||
        lost->move.to >= 10)
        return {nullptr, nullptr};
    PlayingCard* foot = General::Board()[lost->move.from];
    for (int i = 1; foot && i < lost->movedCards; ++i) foot = foot->before;
    return {foot, General::Board()[lost->move.to]};
}

std::string WinBack::Press() {
    Back& b = B();
    if (!Offered()) return NothingLostText;
    switch (b.state) {
        case State::Found:
            if (b.refining) {  // newer positions are still being tried: goes back after them
                b.pending = true;
                return SearchingText;
            }
            GoBackOrAsk();
            return "";
        case State::NoneInTime:
            return NoneInTimeText;
        case State::Searching:
        case State::Idle:
            b.pending = true;
            return SearchingText;
    }
    return "";
}

void WinBack::Update() {
    Back& b = B();
    if (General::ChosenGame() <= 0) {
        if (!b.trail.empty() || b.worker) b = Back();
        return;
    }
    const std::optional<solver::Position> now = solver_bridge::PositionFromTable();
    if (!now) return;
    const int depth = static_cast<int>(History::StepsHistory().size());
    bool same = false;
    const bool known = !b.trail.empty();
    if (known && depth == EndDepth() && b.trail.back().position == *now) {
        same = true;
    } else if (known && depth == EndDepth() + 1) {
        StopSearch(true);
        b.trail.push_back({*now, Entry::Known::Open, {}, 0});
    } else if (known && depth >= b.base && depth < EndDepth() && At(depth)->position == *now) {
        StopSearch(b.submitted >= 0 && b.submitted <= depth);
        b.trail.resize(static_cast<std::size_t>(depth - b.base + 1));
    } else {
        Restart(depth, *now);  // the first table, a new game, a restart, a loaded game, a jump
    }
    if (!same) {
        b.endSeenBefore = false;
        // The next action after going back ends the naming of the lost move.
        if (b.lostDepth >= 0 && depth != b.lostDepth) {
            b.lost.reset();
            b.lostDepth = -1;
        }
        return;
    }
    if (b.endSeenBefore) NoteStatus(b.trail.back());
    b.endSeenBefore = true;
    // A probe left on the thread by a search that ended is still collected.
    if (b.state == State::Idle) CollectProbe();
    if (b.state == State::Idle && Offered() && SolverLink::TableRested()) {
        b.state = State::Searching;
        b.started = Clock::now();
        b.win = -1;
        b.above = EndDepth();
        b.stride = 1;
        b.settledSeconds = -1;
        b.passSeconds = General::ChosenGame() == 4 ? Limits().fourSuitPerPositionSeconds
                                                   : Limits().perPositionSeconds;
        if (const int known = NewestKnownWin(); known >= 0) Learn(known, true);
    }
    if (b.state == State::Searching || b.refining) Search();
    // A press that waits goes back once the search has settled on the newest win.
    if (b.state == State::Found && !b.refining && b.pending) GoBackOrAsk();
    if (b.state == State::NoneInTime) b.pending = false;
}
