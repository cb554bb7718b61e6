// SPDX-License-Identifier: GPL-3.0-or-later
// The game history with 100,000 games: what opening the history window reads (a page of the
// newest games under a filter, their count, the records of a variant and its graph), and
// storing one more game. The target: the window opens within 100 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "scoring/game_record_store.h"
#include "ui/history_view.h"

namespace {

constexpr int kGames = 100'000;

// The process id keeps two runs at the same time apart, and every call within one run gives the
// same path, so main can remove what HistoryPath made.
std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() /
           ("spider-history-bench-" + std::to_string(::getpid()));
}

// A history of kGames games of the three variants, made once in a temporary folder.
const std::string& HistoryPath() {
    // The static's initializer runs on the first call only; later calls return the same path.
    // Callers therefore ask for it before their timing loop, or the building of the whole history
    // would be measured.
    static const std::string path = [] {
        const auto dir = Folder();
        std::filesystem::create_directories(dir);
        std::string file = (dir / "history.sqlite").string();
        GameRecordStore store;
        store.Open(file);
        // A fixed seed gives the same games on every run, so that figures can be compared.
        std::mt19937 r(100000);
        std::string error;
        const char* results[] = {"won", "lost", "given up", "new game", "restart"};
        for (int i = 0; i < kGames; ++i) {
            GameRecord g;
            g.started = "2026-06-01 10:00:00";
            g.ended = "2026-06-01 10:12:00";
            // Variants take turns: games 0, 1 and 2 get 1, 2 and 4, then game 3 gets 1 again, a
            // third of the history each.
            g.variant = i % 3 == 0 ? 1 : i % 3 == 1 ? 2 : 4;
            g.deal = r();
            g.result = ParseResult(results[r() % 5]).value();
            g.score = 400 + static_cast<int>(r() % 900);
            g.timeMs = 60'000 + r() % 1'800'000;
            g.moves = 80 + static_cast<int>(r() % 400);
            g.undos = static_cast<int>(r() % 4);
            g.hints = static_cast<int>(r() % 3);
            std::vector<RecordedAction> actions;
            actions.reserve(200);
            // Each 25th action is a deal (k = 24, 49, up to 199), so a game has 8 deals and 192
            // moves. The braces evaluate the two random draws from left to right, which keeps the
            // sequence reproducible.
            for (int k = 0; k < 200; ++k)
                actions.push_back(k % 25 == 24 ? RecordedAction{RecordedAction::Kind::Deal}
                                               : RecordedAction{RecordedAction::Kind::Move,
                                                                static_cast<int>(r() % 104),
                                                                static_cast<int>(r() % 10)});
            g.actions = ActionsText(actions);
            store.Insert(g, error);
        }
        return file;
    }();
    return path;
}

void BM_HistoryWindowOpen(benchmark::State& state) {
    const std::string& path = HistoryPath();
    GameRecordStore::Filter filter;
    // 0 stands for all variants, as the label below shows.
    filter.variant = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Everything the window does when it opens: its own reading connection, then the view.
        GameRecordStore store;
        store.Open(path, true);
        HistoryView view = LoadHistoryView(store, filter, 0, GraphKind::WinRate, "BoardGreen");
        benchmark::DoNotOptimize(view);
    }
    state.SetLabel(filter.variant ? "one variant" : "all variants");
}
BENCHMARK(BM_HistoryWindowOpen)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_HistoryNextPageFiltered(benchmark::State& state) {
    GameRecordStore store;
    store.Open(HistoryPath(), true);
    GameRecordStore::Filter filter{4, GameResult::Won};
    // Grows by one page each round, so successive rounds read deeper into the filtered list.
    int offset = 0;
    for (auto _ : state) {
        HistoryView view = LoadHistoryView(store, filter, offset, GraphKind::Time, "BoardGreen");
        offset += HistoryView::RowsPerPage;
        benchmark::DoNotOptimize(view);
    }
}
BENCHMARK(BM_HistoryNextPageFiltered)->Unit(benchmark::kMillisecond);

void BM_HistoryStoreOneGame(benchmark::State& state) {
    // Opened for writing on the shared file: the inserted games stay there for whatever runs
    // afterwards. The fixed 200 iterations limit that growth.
    GameRecordStore store;
    store.Open(HistoryPath());
    GameRecord g;
    g.started = g.ended = "2026-06-02 10:00:00";
    g.variant = 2;
    // A ready-made text keeps its construction out of the timed loop.
    g.actions = std::string(900, 'd');
    std::string error;
    for (auto _ : state) store.Insert(g, error);
}
BENCHMARK(BM_HistoryStoreOneGame)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of using BENCHMARK_MAIN, so that the folder can be removed after the last
// benchmark.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // With an error code the removal does not throw, and a folder that was never created, as when
    // a filter selects no benchmark, is no error.
    std::filesystem::remove_all(Folder(), ec);
    return 0;
}
