// SPDX-License-Identifier: GPL-3.0-or-later
// Measured run: the game with its solver link and coach on the headless runtime, stepped at 60
// frames a second of real time, under a four-suit player making a new move once a second (the
// first hint, else a deal; fixed deals 1, 2, ... one after the other, the next one dealt when a
// game ends). A move is made by hand: the hint's card pressed, dragged for 0.3 s and let go over
// its target; a deal is a tap on the stock. Time to a verdict counts from the table's change. The
// solver's threads run at normal priority unless --idle is given: on a machine shared with other
// work the idle class would measure the others' load. With --instant each move is made at once,
// no card pressed and held: the harder case for the solver's rest, since a hand that drags keeps
// the table from resting.
//
//   player_pace_bench [--seconds S] [--idle]   the whole process's processor time over the
//                                        first 30 s and over S s (default 120), and the time
//                                        from each move to a verdict on the status line
//                                        (median, 90th percentile of the moves answered before
//                                        the next one, and how many were)
//   player_pace_bench --stops N [--idle]   the same play, but after every 5th move the player
//                                        waits for the verdict (at most 30 s), N times: how
//                                        long after a move the status answers when the player
//                                        stops to look (median, 90th percentile of the stops
//                                        answered; a table the solver cannot tell never is)
//   player_pace_bench --minutes M [--idle]   resident memory on the dealt table, then after M
//                                        minutes of the same play (VmRSS now, VmHWM the peak)
// Prints one line; scripts/bench puts it into bench/results.md.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/solver_link.h"
#include "game/controller/general.h"
#include "game/scene/table_scene.h"
#include "hints/hint.h"
#include "history/history.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "self_play.h"
#include "testing/state_reset.h"
#include "ui/windows_menager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Processor seconds of the whole process (who = RUSAGE_SELF) or of the calling thread alone.
double ProcessSeconds(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// A field of /proc/self/status in MiB (VmRSS, VmHWM).
double StatusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1) / 1024;
    return 0;
}

// The q-quantile of the times that were answered (the negative ones were not); -1 with none.
double Quantile(std::vector<double> v, double q) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double t) { return t < 0; }), v.end());
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

std::size_t Answered(const std::vector<double>& v) {
    return static_cast<std::size_t>(
        std::count_if(v.begin(), v.end(), [](double t) { return t >= 0; }));
}

// The player's hand: a drag of the first hint's card onto its target over DragFrames frames,
// or with --instant the move made at once (no card pressed and held).
constexpr int DragFrames = 18;
bool instantMoves = false;
class Hand {
  public:
    explicit Hand(platform::headless::HeadlessBackend& backend) : backend_(backend) {}
    // Starts the next action: a drag under way (true), or a deal made at once (false); false
    // with `over` set when neither is left.
    bool Start(bool& over) {
        over = false;
        if (!Hint::AllElements().empty()) {
            const HintElement e = Hint::AllElements().front();
            if (instantMoves) {
                e.What()->TryMove(e.Where());
                return false;
            }
            card_ = e.What();
            target_ = e.Where();
            from_ = backend_.ScreenPointOf({card_->CardPosition().x, VisibleY(card_), 0});
            to_ = backend_.ScreenPointOf(target_->CardPosition());
            steps_ = History::StepsHistory().size();
            platform::Runtime::Get().QueuePointerDown(from_);
            frame_ = 0;
            return true;
        }
        if (!AddCards::AvailableCards()) {
            over = true;
            return false;
        }
        AddCards::MoveAdditionalCards();
        return false;
    }
    // Before each frame while a drag is under way; true once it has been let go and the table
    // changed (by the drop, or by the move made directly when the drop missed).
    bool Step() {
        if (frame_ < 0) return false;
        ++frame_;
        platform::Runtime& rt = platform::Runtime::Get();
        if (frame_ < DragFrames) {
            const float t = static_cast<float>(frame_) / DragFrames;
            rt.QueuePointerMove({from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t});
            return false;
        }
        if (frame_ == DragFrames) {
            rt.QueuePointerMove(to_);
            rt.QueuePointerUp();
            return false;
        }
        frame_ = -1;
        if (History::StepsHistory().size() == steps_) {
            ++missed;
            card_->TryMove(target_);
        }
        return true;
    }
    bool Dragging() const { return frame_ >= 0; }
    int missed = 0;  // drops that missed their target (the move was then made directly)

  private:
    // A point of the card that no card lying on it covers.
    static float VisibleY(const PlayingCard* card) {
        const float top = card->CardPosition().y + 0.7f;
        return card->next ? (top + card->next->CardPosition().y + 0.7f) / 2
                          : card->CardPosition().y;
    }
    platform::headless::HeadlessBackend& backend_;
    PlayingCard* card_ = nullptr;
    PlayingCard* target_ = nullptr;
    platform::Vector2 from_, to_;
    std::size_t steps_ = 0;
    int frame_ = -1;
};

struct Run {
    double cpu30 = -1, cpu = 0, wall = 0;
    double main = 0;  // the frame loop's thread alone, over the whole run
    int missed = 0;   // drops that missed
    int actions = 0;
    std::vector<double> verdicts;  // seconds from each move to its verdict; -1: none
    std::vector<double> stops;     // the same for the moves after which the player waited
    double dealtMiB = 0;
};

// The seconds the player waits for a verdict after a move where it stops to look.
constexpr double StopSeconds = 30;
constexpr int StopEvery = 5;

// The player at one move a second for `seconds` of real time; with `stops`, it waits for the
// verdict after every StopEvery-th move until it has stopped that many times.
Run Play(double seconds, bool idle, int stops = 0) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("spider-pace-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    testing_support::ResetProcessState();
    SolverLink::IdlePriority() = idle;
    platform::Files::SetPersistentDataPath(dir.string());
    auto backend = std::make_unique<platform::headless::HeadlessBackend>();
    platform::Runtime::Get().LoadScene(table_scene::Build);
    backend->Step();
    WindowsMenager::CloseActiveWindow();
    std::uint64_t deal = 1;
    auto newDeal = [&deal] {
        WindowsMenager::CloseActiveWindow();
        platform::Random::Seed(deal++);
        General::InitGame(4);
        self_play::LandTheDeal();
    };
    newDeal();
    for (int i = 0; i < 60; ++i) backend->Step();
    Run run;
    run.dealtMiB = StatusMiB("VmRSS");
    const double cpu0 = ProcessSeconds(), main0 = ProcessSeconds(RUSAGE_THREAD);
    const auto t0 = Clock::now();
    auto now = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
    Hand hand(*backend);
    double actedAt = -1, nextAt = 1;
    bool open = false;     // the last move's table has no verdict yet
    bool waiting = false;  // the player waits for that verdict
    for (long frame = 0; stops ? static_cast<int>(run.stops.size()) < stops : now() < seconds;
         ++frame) {
        const double at = static_cast<double>(frame) / 60;
        if (waiting && now() - actedAt >= StopSeconds) {
            run.stops.push_back(-1);
            waiting = open = false;
            nextAt = at;
        }
        bool acted = hand.Step();
        if (!waiting && !hand.Dragging() && at >= nextAt) {
            if (open) run.verdicts.push_back(-1);
            open = false;
            bool over = General::ChosenGame() <= 0;
            if (over || !hand.Start(over)) {
                if (over) newDeal();
                acted = true;
            }
            ++run.actions;
            nextAt = at + 1;
        }
        if (acted) {
            actedAt = now();
            open = true;
            waiting = stops > 0 && run.actions % StopEvery == 0;
        }
        if (run.cpu30 < 0 && now() >= 30) run.cpu30 = (ProcessSeconds() - cpu0) / now();
        backend->Step();
        if (open && SolverLink::Status() != SolverLink::State::Thinking) {
            (waiting ? run.stops : run.verdicts).push_back(now() - actedAt);
            if (waiting) nextAt = at + 1.0 / 60;
            waiting = open = false;
        }
        const double wait = static_cast<double>(frame + 1) / 60 - now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    if (open) run.verdicts.push_back(-1);
    run.wall = now();
    run.cpu = (ProcessSeconds() - cpu0) / run.wall;
    run.main = (ProcessSeconds(RUSAGE_THREAD) - main0) / run.wall;
    run.missed = hand.missed;
    backend.reset();
    testing_support::ResetProcessState();
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 120, minutes = 0;
    int stops = 0;
    bool idle = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--stops" && i + 1 < argc)
            stops = std::atoi(argv[++i]);
        else if (arg == "--minutes" && i + 1 < argc)
            minutes = std::atof(argv[++i]);
        else if (arg == "--idle")
            idle = true;
        else if (arg == "--instant")
            instantMoves = true;
        else {
            std::fprintf(stderr,
                         "usage: player_pace_bench [--seconds S | --stops N | --minutes M] "
                         "[--idle] [--instant]\n");
            return 2;
        }
    }
    if (minutes > 0) {
        const Run run = Play(minutes * 60, idle);
        std::printf("memory minutes %.0f actions %d dealt-mib %.1f after-mib %.1f peak-mib %.1f\n",
                    minutes, run.actions, run.dealtMiB, StatusMiB("VmRSS"), StatusMiB("VmHWM"));
        return 0;
    }
    if (stops > 0) {
        const Run run = Play(0, idle, stops);
        std::printf("stops %zu answered %zu actions %d stop-median %.3f stop-p90 %.3f\n",
                    run.stops.size(), Answered(run.stops), run.actions, Quantile(run.stops, 0.5),
                    Quantile(run.stops, 0.9));
        return 0;
    }
    const Run run = Play(seconds, idle);
    const std::size_t answered = Answered(run.verdicts);
    std::printf(
        "pace seconds %.0f actions %d cpu30 %.1f cpu %.1f main %.1f verdict-median %.3f "
        "verdict-p90 %.3f answered %.1f missed %d\n",
        run.wall, run.actions, 100 * run.cpu30, 100 * run.cpu, 100 * run.main,
        Quantile(run.verdicts, 0.5), Quantile(run.verdicts, 0.9),
        100.0 * static_cast<double>(answered) /
            static_cast<double>(std::max<std::size_t>(1, run.verdicts.size())),
        run.missed);
    return 0;
}
