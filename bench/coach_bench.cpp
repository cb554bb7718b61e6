// SPDX-License-Identifier: GPL-3.0-or-later
// Measured run for the coach, on the headless game with its solver threads live:
//  - back to where it could be won: games of shipped solved deals self-played by the fixed
//    policy (the first hint, else a deal) until it is stuck, one frame after each action (so the
//    live status answers only what it can between two actions); where the end is proved lost,
//    the time from that proof to the way back's answer, and whether a position was found;
//  - the best move: every 2nd position of self-played two-suit games, the time from the move
//    until the next move of a found win is known, over the new positions found winnable;
//  - the grades: the game's own hint-following policy (not the one that made the grades) on
//    the first deals of each grade, its wins and the suits it removes, per grade.
//
//   coach_bench [--games N] [--graded N] [--best-games N] [--only grades|back|best]
//               [--per-position S] [--suits N] [--pace S]   (the way back's first budget for
//               one position; one variant only; a player who waits up to S seconds after each
//               action, so that the live status answers the earlier positions)
// Prints one line per figure.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cards/playing_card.h"
#include "game/assist/best_move.h"
#include "game/assist/solver_bridge.h"
#include "game/assist/solver_link.h"
#include "game/assist/win_back.h"
#include "game/controller/general.h"
#include "game/deals/deal_grades.h"
#include "game/deals/deal_number.h"
#include "game/deals/winnable_deals.h"
#include "game/game.h"
#include "game/scene/table_scene.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "self_play.h"
#include "testing/state_reset.h"
#include "ui/windows_menager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct BenchGame {
    std::unique_ptr<platform::headless::HeadlessBackend> backend;
    std::filesystem::path dir;

    BenchGame(int suits, std::uint32_t number, bool solver = true) {
        dir = std::filesystem::temp_directory_path() /
              ("spider-coach-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        testing_support::ResetProcessState();
        Game::Create();  // a fresh game for each run
        SolverLink::Enabled() = solver;
        platform::Files::SetPersistentDataPath(dir.string());
        platform::Files::SetFlushToDisk(false);
        backend = std::make_unique<platform::headless::HeadlessBackend>();
        platform::Runtime::Get().LoadScene(table_scene::Build);
        backend->Step();
        WindowsMenager::CloseActiveWindow();
        DealNumber::Requested() = number;
        General::InitGame(suits);
        self_play::LandTheDeal();
        backend->Step();
    }
    ~BenchGame() {
        backend.reset();
        testing_support::ResetProcessState();
        std::filesystem::remove_all(dir);
    }
    // Frames (about one a millisecond of real time) until done holds or `seconds` pass.
    template <class Done>
    bool StepUntil(Done done, double seconds) {
        const Clock::time_point start = Clock::now();
        while (!done()) {
            if (Since(start) > seconds) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            backend->Step();
        }
        return true;
    }
};

double Share(const std::vector<double>& times, double within, std::size_t of) {
    if (!of) return 0;
    return 100.0 *
           static_cast<double>(
               std::count_if(times.begin(), times.end(), [&](double t) { return t <= within; })) /
           static_cast<double>(of);
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    int games = 16, graded = 100, bestGames = 4;
    std::string only;
    double perPosition = 0;  // 0: the game's own budget for the variant
    int onlySuits = 0;
    double pace = 0;  // seconds a player thinks after each action, at most (0: one frame)
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--games") games = std::max(1, std::atoi(argv[i + 1]));
        if (arg == "--graded") graded = std::max(1, std::atoi(argv[i + 1]));
        if (arg == "--best-games") bestGames = std::max(1, std::atoi(argv[i + 1]));
        if (arg == "--only") only = argv[i + 1];
        if (arg == "--per-position") perPosition = std::atof(argv[i + 1]);
        if (arg == "--suits") onlySuits = std::atoi(argv[i + 1]);
        if (arg == "--pace") pace = std::atof(argv[i + 1]);
    }

    // The grades against the game's own policy (no solver: the policy alone plays).
    for (const int suits : {1, 2, 4}) {
        if (!only.empty() && only != "grades") break;
        for (const Grade grade : {Grade::Easy, Grade::Medium, Grade::Hard}) {
            const std::vector<std::uint32_t> deals = DealGrades::With(suits, grade);
            int played = 0, won = 0, removed = 0, turned = 0;
            for (int g = 0; g < graded && g < static_cast<int>(deals.size()); ++g) {
                BenchGame game(suits, deals[static_cast<std::size_t>(g)], false);
                for (int step = 0; General::ChosenGame() > 0 && step < 1500; ++step) {
                    if (!self_play::PolicyStep()) break;
                    platform::Runtime::Get().animations().StopAll();
                }
                ++played;
                if (const auto end = solver_bridge::PositionFromTable())
                    turned += 44 - end->FaceDownCards();
                removed += PlayingCard::GatherCounter();
                won += PlayingCard::GatherCounter() >= 8;
            }
            std::printf(
                "grades %d suits %s: %d deals, hint policy wins %.1f%%, removes %.2f suits, "
                "turns up %.1f%% of the face-down cards\n",
                suits, DealGrades::Name(grade), played, 100.0 * won / std::max(1, played),
                static_cast<double>(removed) / std::max(1, played),
                100.0 * turned / 44 / std::max(1, played));
            std::fflush(stdout);
        }
    }

    // Back to where it could be won.
    for (const int suits : {1, 2, 4}) {
        if (!only.empty() && only != "back") break;
        if (onlySuits && suits != onlySuits) continue;
        const std::span<const std::uint32_t> shipped = WinnableDeals::Shipped(suits);
        std::vector<double> answers;  // seconds to a found position; 1e9 when none was found
        std::vector<double> settled;  // seconds to the end of the search
        int lostEnds = 0, found = 0, notProved = 0;
        for (int g = 0; g < games && !shipped.empty(); ++g) {
            BenchGame game(suits, shipped[static_cast<std::size_t>(g * 37) % shipped.size()]);
            if (perPosition > 0) WinBack::Limits().perPositionSeconds = perPosition;
            if (perPosition > 0) WinBack::Limits().fourSuitPerPositionSeconds = perPosition;
            for (int step = 0; General::ChosenGame() > 0 && step < 600; ++step) {
                if (!self_play::PolicyStep()) break;
                platform::Runtime::Get().animations().StopAll();
                game.backend->Step();
                // A player who thinks: the live status answers the table meanwhile.
                if (pace > 0) {
                    game.StepUntil([] { return !SolverLink::Waiting(); }, pace);
                    game.backend->Step();
                }
            }
            if (General::ChosenGame() <= 0) continue;  // the policy won
            game.StepUntil([] { return !SolverLink::Waiting(); }, 30);
            if (SolverLink::Status() != SolverLink::State::Lost) {
                ++notProved;
                continue;
            }
            ++lostEnds;
            game.StepUntil([] { return WinBack::Settled(); }, 60);
            const bool ok = WinBack::Status() == WinBack::State::Found;
            found += ok;
            answers.push_back(ok ? WinBack::AnswerSeconds() : 1e9);
            settled.push_back(ok ? WinBack::SettledSeconds() : 1e9);
        }
        const double target = suits == 4 ? 3.0 : 1.0;
        if (pace > 0) std::printf("(at a pace of up to %.1f s an action) ", pace);
        std::printf(
            "back %d suits: %d lost ends of %d games (%d ends not proved lost); found %d; "
            "a position won from known within %.0f s: %.1f%% (median %.2f s); the search settled "
            "on the newest within %.0f s: %.1f%% (median %.2f s)\n",
            suits, lostEnds, games, notProved, found, target,
            Share(answers, target, answers.size()), Percentile(answers, 0.5), target,
            Share(settled, target, settled.size()), Percentile(settled, 0.5));
        std::fflush(stdout);
    }

    // The best move: two suits, every 4th position of the self-played games.
    std::vector<double> known;
    int positions = 0, winnable = 0;
    if (only.empty() || only == "best") {
        const std::span<const std::uint32_t> shipped = WinnableDeals::Shipped(2);
        std::vector<solver::Position> seen;
        for (int g = 0; g < bestGames && !shipped.empty(); ++g) {
            BenchGame game(2, shipped[static_cast<std::size_t>(g * 53 + 11) % shipped.size()]);
            for (int step = 0; General::ChosenGame() > 0 && step < 400; ++step) {
                const bool measure = step % 2 == 0;
                const Clock::time_point moved = Clock::now();
                if (!self_play::PolicyStep()) break;
                platform::Runtime::Get().animations().StopAll();
                game.backend->Step();
                if (!measure) continue;
                // Only positions not met before: the policy can go back and forth, and a table
                // answered a moment ago is answered again at once.
                const std::optional<solver::Position> now = solver_bridge::PositionFromTable();
                if (!now || std::find(seen.begin(), seen.end(), *now) != seen.end()) continue;
                seen.push_back(*now);
                ++positions;
                game.StepUntil([] { return !SolverLink::Waiting(); }, 5);
                if (SolverLink::Status() != SolverLink::State::Winnable) continue;
                ++winnable;
                known.push_back(BestMove::Known() ? Since(moved) : 1e9);
            }
        }
    }
    if (!only.empty() && only != "best") return 0;
    std::printf(
        "best move 2 suits: %d positions, %d found winnable; known within 0.2 s: %.1f%%; "
        "median %.3f s, p95 %.3f s\n",
        positions, winnable, Share(known, 0.2, known.size()), Percentile(known, 0.5),
        Percentile(known, 0.95));
    return 0;
}
