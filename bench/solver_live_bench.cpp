// SPDX-License-Identifier: GPL-3.0-or-later
// Measured run for the live status: positions taken from self-played games (the game's own
// first hint, else a deal; every 8th position), each solved as the worker solves it, on one
// thread; and how long a search takes to stop after its cancel flag is set.
//
//   solver_live_bench [--games N] [--seconds S] [--report CSV]
//   solver_live_bench --player SECONDS [--idle]   the game with its solver link (its thread
//                                        at the idle priority with --idle), frames at 60 a second
//                                        in real time: a four-suit player acting once a second
//                                        (the first hint, else a deal; fixed deals), then undo
//                                        and redo of one move once a second; the process's
//                                        processor time, how soon the status settles after an
//                                        action and how many actions stay unanswered
//   solver_live_bench --play GAMES [--seconds S]   four-suit games played by the same policy at
//                                        a player's pace, the solver alone on this thread:
//                                        after each action a verdict, from the win known before
//                                        it mended (solver/repair), from a lost table before it,
//                                        else a new search of up to S seconds (10); how soon
//                                        each came and how often the mend served
//   solver_live_bench --memory             six long searches of four-suit tables on a thread
//                                        of their own, the prover given most of the time: the
//                                        process's resident memory before, after and at its peak
// Prints one line per figure; scripts/bench-solver puts them into bench/results.md.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/solver_bridge.h"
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
#include "solver/deal.h"
#include "solver/finder.h"
#include "solver/repair.h"
#include "solver/worker.h"
#include "testing/state_reset.h"
#include "ui/windows_menager.h"

namespace {

// The game on the headless runtime for the life of this object: its files in a fresh folder
// of the system's temporary one, the table scene loaded and its start window closed; the
// game, the runtime and the folder are gone with it.
struct HeadlessTable {
    explicit HeadlessTable(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir);
        testing_support::ResetProcessState();
        platform::Files::SetPersistentDataPath(dir.string());
        backend = std::make_unique<platform::headless::HeadlessBackend>();
        platform::Runtime::Get().LoadScene(table_scene::Build);
        backend->Step();
        WindowsMenager::CloseActiveWindow();
    }
    ~HeadlessTable() {
        backend.reset();
        testing_support::ResetProcessState();
        std::filesystem::remove_all(dir);
    }
    HeadlessTable(const HeadlessTable&) = delete;
    HeadlessTable& operator=(const HeadlessTable&) = delete;

    std::filesystem::path dir;
    std::unique_ptr<platform::headless::HeadlessBackend> backend;
};

// Every 8th position of `games` self-played games of a variant.
std::vector<solver::Position> MidGamePositions(int suits, int games) {
    const HeadlessTable table("spider-solver-bench");
    std::vector<solver::Position> positions;
    for (int g = 0; g < games; ++g) {
        platform::Random::Seed(static_cast<std::uint64_t>(1000 + g));
        General::InitGame(suits);
        self_play::LandTheDeal();
        for (int step = 0; General::ChosenGame() > 0 && step < 400; ++step) {
            if (step % 8 == 0)
                if (auto p = solver_bridge::PositionFromTable()) positions.push_back(*p);
            if (!self_play::PolicyStep()) break;
        }
        platform::Runtime::Get().animations().StopAll();
    }
    return positions;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

double ProcessSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The game on the headless runtime with its solver link, stepped at 60 frames a second of real
// time for `seconds`; `act` runs once a second. Prints the process's share of a core, the
// median time from an action to a settled status, and the share of actions whose status had
// not settled when the next one came.
bool idlePriority = false;

void PlayerRun(const char* name, double seconds, const std::function<void()>& start,
               const std::function<void()>& act) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("spider-player-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    testing_support::ResetProcessState();
    // On a machine shared with other work the idle class would measure the others' load; the
    // player's machine is otherwise idle, where the idle class gets the core.
    SolverLink::IdlePriority() = idlePriority;
    platform::Files::SetPersistentDataPath(dir.string());
    auto backend = std::make_unique<platform::headless::HeadlessBackend>();
    platform::Runtime::Get().LoadScene(table_scene::Build);
    backend->Step();
    WindowsMenager::CloseActiveWindow();
    start();
    using Clock = std::chrono::steady_clock;
    const double cpu0 = ProcessSeconds();
    const auto t0 = Clock::now();
    auto now = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
    std::vector<double> settled;
    int actions = 0, unanswered = 0;
    double actedAt = -1;
    bool open = false;  // the last action's status has not settled yet
    for (long frame = 0; now() < seconds; ++frame) {
        const double at = static_cast<double>(frame) / 60;
        if (at >= 1 + actions && at < seconds) {
            if (open) ++unanswered;
            act();
            ++actions;
            actedAt = now();
            open = true;
        }
        backend->Step();
        if (open && !SolverLink::Waiting()) {
            settled.push_back(now() - actedAt);
            open = false;
        }
        const double wait = static_cast<double>(frame + 1) / 60 - now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    if (open) ++unanswered;
    const double wall = now(), cpu = ProcessSeconds() - cpu0;
    std::printf(
        "player %s seconds %.0f actions %d cpu %.1f%% settled median %.3f s unanswered "
        "%.1f%%\n",
        name, wall, actions, 100 * cpu / wall, Percentile(settled, 0.5),
        100.0 * unanswered / std::max(1, actions));
    backend.reset();
    testing_support::ResetProcessState();
    std::filesystem::remove_all(dir);
}

void PlayerBench(double seconds) {
    // The player: fixed four-suit deals one after the other, the first hint else a deal.
    std::uint64_t deal = 1;
    auto newDeal = [&deal] {
        platform::Random::Seed(deal++);
        General::InitGame(4);
        self_play::LandTheDeal();
    };
    PlayerRun("acting", seconds, newDeal, [&] {
        if (General::ChosenGame() <= 0 || !self_play::PolicyStep()) newDeal();
    });
    // Undo and redo of one move, once a second, on deal 1 after its first ten moves.
    bool back = true;
    PlayerRun(
        "undo-redo", seconds,
        [] {
            platform::Random::Seed(1);
            General::InitGame(4);
            self_play::LandTheDeal();
            for (int i = 0; i < 10; ++i) self_play::PolicyStep();
            platform::Runtime::Get().animations().StopAll();
        },
        [&back] {
            if (back)
                History::Back();
            else
                History::Redo();
            back = !back;
        });
}

// The positions of `games` four-suit games played by the policy, each game's from its deal.
std::vector<std::vector<solver::Position>> PlayedGames(int suits, int games) {
    const HeadlessTable table("spider-play-bench");
    std::vector<std::vector<solver::Position>> played;
    for (int g = 0; g < games; ++g) {
        platform::Random::Seed(static_cast<std::uint64_t>(1 + g));
        General::InitGame(suits);
        self_play::LandTheDeal();
        played.emplace_back();
        for (int step = 0; General::ChosenGame() > 0 && step < 400; ++step) {
            if (auto p = solver_bridge::PositionFromTable()) played.back().push_back(*p);
            if (!self_play::PolicyStep()) break;
            platform::Runtime::Get().animations().StopAll();
        }
        platform::Runtime::Get().animations().StopAll();
    }
    return played;
}

void PlayBench(int games, double seconds) {
    using Clock = std::chrono::steady_clock;
    solver::WorkerSettings settings;
    settings.seconds = seconds;
    settings.idlePriority = false;
    std::vector<double> times;
    int narrow = 0, wide = 0, carriedLost = 0, searched = 0;
    int undecidedAfterWon = 0, undecidedAfterUnknown = 0;  // no verdict: what the table before had
    for (const std::vector<solver::Position>& game : PlayedGames(4, games)) {
        solver::Verdict verdict = solver::Verdict::Unknown;
        std::vector<solver::Move> win;
        for (std::size_t i = 0; i < game.size(); ++i) {
            const solver::Position& p = game[i];
            const auto t0 = Clock::now();
            std::optional<solver::Move> move;
            if (i > 0) move = solver::MoveBetween(game[i - 1], p);
            std::optional<std::vector<solver::Move>> mended;
            if (i > 0 && verdict == solver::Verdict::Won) {
                // Depth 1: the game's own mend (as it is, without the move, the move taken back)
                // and little more; depth 2 is the widened one.
                mended = solver::RepairWin(game[i - 1], win, p, move, 1);
                if (mended) {
                    ++narrow;
                } else if ((mended = solver::RepairWin(game[i - 1], win, p, move, 2))) {
                    ++wide;
                }
            }
            const solver::Verdict before = verdict;
            if (mended) {
                win = std::move(*mended);
            } else if (i > 0 && verdict == solver::Verdict::Lost && move) {
                ++carriedLost;  // a table one action after a lost one is lost
            } else {
                const solver::Answer a = solver::SolvePosition(p, settings);
                ++searched;
                verdict = a.verdict;
                win = a.solution;
            }
            const double took = std::chrono::duration<double>(Clock::now() - t0).count();
            if (i == 0) continue;  // the deal itself: not after an action
            times.push_back(verdict != solver::Verdict::Unknown ? took : 1e9);
            if (verdict == solver::Verdict::Unknown)
                ++(before == solver::Verdict::Won ? undecidedAfterWon : undecidedAfterUnknown);
        }
    }
    const double n = static_cast<double>(std::max<std::size_t>(1, times.size()));
    auto within = [&](double limit) {
        return 100.0 *
               static_cast<double>(std::count_if(times.begin(), times.end(),
                                                 [&](double t) { return t <= limit; })) /
               n;
    };
    std::printf(
        "play games %d actions %zu within 1 s %.1f%% within 10 s %.1f%% mended %.1f%% "
        "(the game's mend %.1f%%, widened %.1f%%) lost carried %d searched %d budget %.0f s "
        "undecided after a won table %d, after an undecided one %d\n",
        games, times.size(), within(1), within(10), 100.0 * (narrow + wide) / n, 100.0 * narrow / n,
        100.0 * wide / n, carriedLost, searched, seconds, undecidedAfterWon, undecidedAfterUnknown);
}

// The process's resident memory now and at its peak, in MiB (Linux; 0 elsewhere).
double ResidentMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024;
    return 0;
}

void MemoryBench() {
    const double before = ResidentMiB("VmRSS:");
    solver::WorkerSettings settings;
    settings.seconds = 1.5;
    settings.finderShare = 0;  // the prover has the time: it is the one that holds the most
    settings.idlePriority = false;
    double most = 0;
    std::thread searches([&] {
        for (int d = 1; d <= 6; ++d) {
            solver::Position p = solver::DealPosition(static_cast<std::uint32_t>(1000 + d), 4);
            p.Apply(solver::Move::Deal());
            p.Apply(solver::Move::Deal());
            solver::SolvePosition(p, settings);
            most = std::max(most, ResidentMiB("VmRSS:"));
        }
    });
    searches.join();
    std::printf(
        "memory searches 6 prover cap %.0f MiB resident before %.1f MiB after %.1f MiB "
        "peak %.1f MiB most after a search %.1f MiB\n",
        static_cast<double>(settings.proverMemoryBytes) / (1u << 20), before, ResidentMiB("VmRSS:"),
        ResidentMiB("VmHWM:"), most);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--memory") {
        MemoryBench();
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--play") {
        const double seconds =
            argc >= 5 && std::string(argv[3]) == "--seconds" ? std::atof(argv[4]) : 10.0;
        PlayBench(std::atoi(argv[2]), seconds);
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--player") {
        idlePriority = argc == 4 && std::string(argv[3]) == "--idle";
        PlayerBench(std::atof(argv[2]));
        return 0;
    }
    int games = 20;
    double seconds = 2;
    std::string report;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], v = argv[i + 1];
        if (arg == "--games")
            games = std::atoi(v.c_str());
        else if (arg == "--seconds")
            seconds = std::atof(v.c_str());
        else if (arg == "--report")
            report = v;
    }
    std::ofstream csv;
    if (!report.empty()) {
        csv.open(report);
        csv << "suits,index,verdict,seconds,nodes,cards_left,stock\n";
    }
    const double thresholds[] = {0, 0.05, 0.2, 0, 1.0};
    for (const int suits : {1, 2, 4}) {
        const std::vector<solver::Position> positions = MidGamePositions(suits, games);
        solver::WorkerSettings settings;
        settings.seconds = seconds;
        int answered = 0, within = 0, won = 0, lost = 0;
        std::vector<double> times;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const solver::Answer a = solver::SolvePosition(positions[i], settings);
            const bool known = a.verdict != solver::Verdict::Unknown;
            answered += known;
            won += a.verdict == solver::Verdict::Won;
            lost += a.verdict == solver::Verdict::Lost;
            within += known && a.seconds <= thresholds[suits];
            times.push_back(known ? a.seconds : 1e9);
            if (csv)
                csv << suits << ',' << i << ',' << static_cast<int>(a.verdict) << ',' << a.seconds
                    << ',' << a.nodes << ',' << positions[i].TableCards() << ','
                    << positions[i].StockDeals() << '\n';
        }
        const double n = static_cast<double>(std::max<std::size_t>(1, positions.size()));
        std::printf(
            "live %d positions %zu within %.2f s: %.1f%% answered (budget %.1f s): %.1f%% won %d "
            "lost %d "
            "median %.3f s p90 %.3f s\n",
            suits, positions.size(), thresholds[suits], 100.0 * within / n, seconds,
            100.0 * answered / n, won, lost, Percentile(times, 0.5), Percentile(times, 0.9));
    }

    // Cancel: a long search on a hard deal, its flag set at a random moment; the time from the
    // flag to the search's return.
    // Deals the finder does not win within a second, so the flag finds the search running.
    const std::uint32_t hard[] = {110, 114, 120, 121, 129, 131, 132};
    std::vector<double> delays;
    std::srand(17);
    for (int trial = 0; trial < 60; ++trial) {
        std::atomic<bool> cancel{false};
        solver::Budget budget;
        budget.seconds = 600;
        budget.cancel = &cancel;
        std::chrono::steady_clock::time_point returned;
        std::thread search([&] {
            solver::FindWin(solver::DealPosition(hard[trial % 7], 4), budget);
            returned = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + std::rand() % 200));
        const auto set = std::chrono::steady_clock::now();
        cancel = true;
        search.join();
        if (returned > set) delays.push_back(std::chrono::duration<double>(returned - set).count());
    }
    if (delays.empty()) delays.push_back(0);
    std::printf("cancel trials %zu median %.3f ms p99 %.3f ms max %.3f ms\n", delays.size(),
                1000 * Percentile(delays, 0.5), 1000 * Percentile(delays, 0.99),
                1000 * *std::max_element(delays.begin(), delays.end()));
    return 0;
}
