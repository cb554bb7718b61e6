// SPDX-License-Identifier: GPL-3.0-or-later
// Measured run: the game with its solver link and coach on the headless runtime, stepped at 60
// frames a second of real time, under a four-suit player making a new move once a second (the
// first hint, else a deal; fixed deals 1, 2, ... one after the other, the next one dealt when a
// game ends). The solver's threads run at normal priority unless --idle is given: on a machine
// shared with other work the idle class would measure the others' load.
//
//   player_pace_bench [--seconds S] [--idle]   the whole process's processor time over the
//                                        first 30 s and over S s (default 120), and the time
//                                        from each move to a verdict on the status line
//                                        (median, 90th percentile; a move whose table had none
//                                        when the next move came counts as unanswered)
//   player_pace_bench --stops N [--idle]   the same play, but after every 5th move the player
//                                        waits for the verdict (at most 30 s), N times: how
//                                        long after a move the status answers when the player
//                                        stops to look (median, 90th percentile)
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

#include "game/general.h"
#include "game/solver_link.h"
#include "game/table_scene.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "self_play.h"
#include "testing/state_reset.h"
#include "ui/windows_menager.h"

namespace {

using Clock = std::chrono::steady_clock;

double ProcessSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// A field of /proc/self/status in MiB (VmRSS, VmHWM).
double StatusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024;
    return 0;
}

// The q-quantile of the times; a negative time (unanswered) counts as longer than any.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return -1;
    for (double& t : v)
        if (t < 0) t = 1e9;
    std::sort(v.begin(), v.end());
    const double t = v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    return t >= 1e9 ? -1 : t;
}

struct Run {
    double cpu30 = -1, cpu = 0, wall = 0;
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
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("spider-pace-bench-" + std::to_string(getpid()));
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
    const double cpu0 = ProcessSeconds();
    const auto t0 = Clock::now();
    auto now = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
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
        if (!waiting && at >= nextAt) {
            if (open) run.verdicts.push_back(-1);
            if (General::ChosenGame() <= 0 || !self_play::PolicyStep()) newDeal();
            ++run.actions;
            actedAt = now();
            nextAt = at + 1;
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
        else {
            std::fprintf(stderr, "usage: player_pace_bench [--seconds S | --stops N | --minutes M] [--idle]\n");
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
        std::printf("stops %zu actions %d stop-median %.3f stop-p90 %.3f\n", run.stops.size(),
                    run.actions, Quantile(run.stops, 0.5), Quantile(run.stops, 0.9));
        return 0;
    }
    const Run run = Play(seconds, idle);
    const auto answered = std::count_if(run.verdicts.begin(), run.verdicts.end(),
                                        [](double t) { return t >= 0; });
    std::printf(
        "pace seconds %.0f actions %d cpu30 %.1f cpu %.1f verdict-median %.3f verdict-p90 %.3f "
        "answered %.1f\n",
        run.wall, run.actions, 100 * run.cpu30, 100 * run.cpu, Quantile(run.verdicts, 0.5),
        Quantile(run.verdicts, 0.9),
        100.0 * static_cast<double>(answered) /
            static_cast<double>(std::max<std::size_t>(1, run.verdicts.size())));
    return 0;
}
