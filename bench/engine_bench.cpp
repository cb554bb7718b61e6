// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's costs: a move with its re-spacing and hint refresh, the hint search, a deal
// and its undo, a column's spacing, the saved game, statistics and settings files, a frame of
// the headless runtime (also while the solver searches beside it), an opening deal, and whole
// games played by a fixed policy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/scene/table_scene.h"
#include "hints/hint.h"
#include "history/history.h"
#include "layout/refresh_cards_positions.h"
#include "platform/display_list.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "save/preferences.h"
#include "scoring/moves_menager.h"
#include "scoring/statistics.h"
#include "self_play.h"
#include "solver/deal.h"
#include "solver/worker.h"
#include "testing/state_reset.h"
#include "ui/buttons_action_menager.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace {

// The whole table scene, started, with its files in a temporary directory.
class Table {
  public:
    Table()
        : dir_(std::filesystem::temp_directory_path() /
               ("spider-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        testing_support::ResetProcessState();
        platform::Files::SetPersistentDataPath(dir_.string());
        backend_ = std::make_unique<platform::headless::HeadlessBackend>();
        platform::Runtime::Get().LoadScene(table_scene::Build);
        backend_->Step();
        WindowsMenager::CloseActiveWindow();
    }
    ~Table() {
        testing_support::ResetProcessState();
        std::filesystem::remove_all(dir_);
    }
    platform::headless::HeadlessBackend& backend() { return *backend_; }
    void Settle() {
        while (platform::Runtime::Get().animations().Count() > 0) backend_->Step(0.1f);
    }
    // A seeded game played on by the fixed policy for `actions` actions.
    void MidGame(int suits, int actions, unsigned seed = 5) {
        platform::Random::Seed(seed);
        General::InitGame(suits);
        self_play::LandTheDeal();
        for (int i = 0; i < actions; ++i) self_play::PolicyStep();
        platform::Runtime::Get().animations().StopAll();
    }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<platform::headless::HeadlessBackend> backend_;
};

void BM_MoveWithRespacingAndHints(benchmark::State& state) {
    Table table;
    table.MidGame(4, 12);
    for (auto _ : state) {
        if (Hint::AllElements().empty()) {
            state.SkipWithError("no move on the table");
            break;
        }
        const HintElement e = Hint::AllElements().front();
        benchmark::DoNotOptimize(e.What()->TryMove(e.Where()));
        state.PauseTiming();
        History::Back();
        // The same move again each round: the hints would leave it out as a way back.
        Hint::ForgetTables();
        Hint::Refresh();
        platform::Runtime::Get().animations().StopAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveWithRespacingAndHints);

// Lays the cards of every other column onto column 0: one column of about fifty cards.
void OneLongColumn() {
    for (int c = 1; c < 10; ++c) {
        PlayingCard* bottom = General::Board()[static_cast<size_t>(c)]->BottomCard();
        if (bottom) bottom->MoveWithoutHistory(General::Board()[0]);
    }
}

void BM_HintRefresh(benchmark::State& state) {
    Table table;
    const int kind = static_cast<int>(state.range(0));
    table.MidGame(4, kind == 1 ? 12 : 0);
    if (kind == 2) OneLongColumn();
    Hint::Refresh();
    const size_t hints = Hint::AllElements().size();
    for (auto _ : state) Hint::Refresh();
    state.SetLabel(std::string(kind == 0   ? "opening"
                               : kind == 1 ? "mid-game"
                                           : "long column") +
                   ", " + std::to_string(hints) + " hints");
}
BENCHMARK(BM_HintRefresh)->Arg(0)->Arg(1)->Arg(2);

void BM_DealAndUndo(benchmark::State& state) {
    Table table;
    table.MidGame(4, 0);
    for (auto _ : state) {
        AddCards::MoveAdditionalCards();
        History::Back();
        platform::Runtime::Get().animations().StopAll();
    }
}
BENCHMARK(BM_DealAndUndo);

void BM_SpacingOf30CardColumn(benchmark::State& state) {
    Table table;
    table.MidGame(1, 0);
    // Thirty cards on column 0: those of columns 1 to 4 laid onto it.
    for (int c = 1; c <= 4; ++c) {
        PlayingCard* bottom = General::Board()[static_cast<size_t>(c)]->BottomCard();
        if (bottom) bottom->MoveWithoutHistory(General::Board()[0]);
    }
    for (auto _ : state) {
        // Alternate the recorded positions so that every pass places cards.
        General::Board()[0]->_position.y += 0.5f;
        RefreshCardsPositions{General::Board()[0]};
        platform::Runtime::Get().animations().StopAll();
    }
}
BENCHMARK(BM_SpacingOf30CardColumn);

// Milliseconds at the given fraction (0.5 median, 0.99) of the sorted samples.
double PercentileMs(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1,
                            static_cast<size_t>(fraction * static_cast<double>(samples.size())))];
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The frame loop's share of a save after a move: the bytes of a long game built and handed to
// the writer thread (which writes them meanwhile).
void BM_SaveFullGame(benchmark::State& state) {
    Table table;
    table.MidGame(4, 300);
    while (History::StepsHistory().size() < 300) {
        History::AddAdditionalCardsToStep();  // padding: the file size of a long game
    }
    std::vector<double> samples;
    for (auto _ : state) {
        MovesMenager::set_add(1);  // the move: each save has new bytes
        const auto start = std::chrono::steady_clock::now();
        General::SaveGame();
        samples.push_back(MsSince(start));
    }
    data_file::WaitUntilWritten();
    state.counters["p50_ms"] = PercentileMs(samples, 0.5);
    state.counters["p99_ms"] = PercentileMs(samples, 0.99);
    state.SetLabel(std::to_string(History::StepsHistory().size()) + " undo steps");
}
BENCHMARK(BM_SaveFullGame);

// From an action to its bytes on disk: built, handed over, written, flushed and renamed.
void BM_ActionToDisk(benchmark::State& state) {
    Table table;
    table.MidGame(4, 300);
    std::vector<double> samples;
    for (auto _ : state) {
        MovesMenager::set_add(1);
        const auto start = std::chrono::steady_clock::now();
        General::SaveGame();
        data_file::WaitUntilWritten();
        samples.push_back(MsSince(start));
    }
    state.counters["p50_ms"] = PercentileMs(samples, 0.5);
    state.counters["p99_ms"] = PercentileMs(samples, 0.99);
}
BENCHMARK(BM_ActionToDisk)->Iterations(300);

void BM_LoadFullGame(benchmark::State& state) {
    Table table;
    table.MidGame(4, 300);  // a real history: it is played back at load
    General::SaveGame();
    data_file::WaitUntilWritten();
    for (auto _ : state) {
        state.PauseTiming();
        General::ClearGame();
        General::Cards().clear();
        General::ChosenGame() = -1;
        state.ResumeTiming();
        General::LoadGame();
    }
    state.SetLabel((General::ChosenGame() > 0 ? "accepted, " : "REJECTED, ") +
                   std::to_string(History::StepsHistory().size()) + " undo steps played back");
}
BENCHMARK(BM_LoadFullGame);

void BM_StatisticsLoadSave(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        Statistics::Save();
        Statistics::Load();
    }
}
BENCHMARK(BM_StatisticsLoadSave);

void BM_SettingsLoadSave(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        Settings::Save();
        Settings::Load();
    }
}
BENCHMARK(BM_SettingsLoadSave);

void BM_HeadlessFrameWithAWindow(benchmark::State& state) {
    Table table;
    table.MidGame(4, 10);
    WindowsMenager::OpenPauseWindow();
    table.Settle();
    for (auto _ : state) table.backend().Step();
}
BENCHMARK(BM_HeadlessFrameWithAWindow);

// The display list every front end draws, built for the same table and window at 1920 x 1080
// into a list kept from frame to frame.
void BM_DisplayListWithAWindow(benchmark::State& state) {
    Table table;
    table.MidGame(4, 10);
    WindowsMenager::OpenPauseWindow();
    table.Settle();
    platform::DisplayList list;
    for (auto _ : state) {
        platform::BuildDisplayList(platform::Runtime::Get(), 1920, 1080, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_DisplayListWithAWindow);

// The same frame while the solver's thread searches a hard deal beside it.
void BM_HeadlessFrameWhileSolving(benchmark::State& state) {
    Table table;
    table.MidGame(4, 10);
    WindowsMenager::OpenPauseWindow();
    table.Settle();
    solver::WorkerSettings settings;
    settings.seconds = 600;
    solver::SolverWorker worker(settings);
    worker.Submit(solver::DealPosition(110, 4), 1);
    for (auto _ : state) table.backend().Step();
    state.counters["searching"] = worker.Busy() ? 1 : 0;
}
BENCHMARK(BM_HeadlessFrameWhileSolving);

void BM_OpeningDealToRest(benchmark::State& state) {
    Table table;
    for (auto _ : state) {
        General::InitGame(4);
        while (platform::Runtime::Get().animations().Count() > 0) table.backend().Step();
    }
}
BENCHMARK(BM_OpeningDealToRest)->Unit(benchmark::kMillisecond);

// The variant button's action in a player's (unseeded) run, with "Only deals that can be won"
// off (0) and on (1): it takes its deal from the ready ones or the shipped list, never waits.
void BM_VariantButtonToDealtTable(benchmark::State& state) {
    Table table;
    platform::Random::Reset();
    Preferences::OnlyWinnableDeals() = state.range(0) != 0;
    for (auto _ : state) ButtonsActionMenager::ChoseColors(2);
    state.counters["winnable"] = static_cast<double>(Preferences::OnlyWinnableDeals());
}
BENCHMARK(BM_VariantButtonToDealtTable)->Arg(0)->Arg(1);

void BM_SelfPlay(benchmark::State& state) {
    Table table;
    const int suits = static_cast<int>(state.range(0));
    long long games = 0, moves = 0, won = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        platform::Random::Seed(seed++);
        General::InitGame(suits);
        self_play::LandTheDeal();
        int steps = 0;
        while (General::ChosenGame() > 0 && steps < 2000 && self_play::PolicyStep()) ++steps;
        platform::Runtime::Get().animations().StopAll();
        moves += steps;
        won += General::ChosenGame() < 0 ? 1 : 0;
        ++games;
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["won"] = static_cast<double>(won);
}
BENCHMARK(BM_SelfPlay)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
