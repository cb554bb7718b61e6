// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history_view.h"

#include <algorithm>
#include <cstdio>

#include "ui/graph_sprite.h"

// Builds the rows, texts and graph of the history window from the game record store.
// LoadHistoryView reads the counts, one page of records, a summary and a series, and returns them
// as one HistoryView with its texts ready to show. It settles on a single variant for both summary
// and graph, and GraphSprite turns that variant's series into points and encodes them as a sprite
// name. Nothing is kept between calls, so each load reads the store again.
std::string VariantName(int suits) {
    switch (suits) {
        case 0:
            return "All variants";
        case 1:
            return "1 suit";
        default:
            return std::to_string(suits) + " suits";
    }
}

// The switch has no default, so that a compiler can warn when GameResult gains a value; a value
// not listed gives an empty text.
std::string ResultName(GameResult result) {
    switch (result) {
        case GameResult::Won:
            return "Won";
        case GameResult::Lost:
            return "Lost";
        case GameResult::GivenUp:
            return "Given up";
        case GameResult::NewGame:
            return "New game";
        case GameResult::Restarted:
            return "Restart";
        case GameResult::Demo:
            return "Demo";
    }
    return "";
}

// Negative times count as zero and part seconds are dropped: 3,725,999 ms is 3725 s and gives
// "01:02:05". Hours do not wrap into days and take a third digit from 100 on.
std::string DurationText(std::int64_t ms) {
    if (ms < 0) ms = 0;
    const std::int64_t seconds = ms / 1000;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return buffer;
}

namespace {

std::string SummaryText(const GameRecordStore::Summary& s, int suits) {
    // Without a win of this kind there is no best score or time to show, so the text stops at "0
    // won".
    auto best = [](int count, int score, std::int64_t ms) {
        if (count == 0) return std::string("0 won");
        return std::to_string(count) + " won, best " + std::to_string(score) + ", " +
               DurationText(ms);
    };
    return VariantName(suits) + ": " + std::to_string(s.won) + " of " + std::to_string(s.games) +
           " won\n" +
           "No undo: " + best(s.wonWithoutUndo, s.bestScoreWithoutUndo, s.bestTimeWithoutUndoMs) +
           "\n" + "No hints: " +
           best(s.wonWithoutHints, s.bestScoreWithoutHints, s.bestTimeWithoutHintsMs) + "\n" +
           "Left by New game: " + std::to_string(s.leftByNewGame) +
           ", by Restart: " + std::to_string(s.leftByRestart);
}

}  // namespace

std::string GraphSprite(const std::vector<GameRecordStore::SeriesPoint>& series, GraphKind kind,
                        int suits, const std::string& table) {
    graph_sprite::Graph g;
    g.table = table;
    g.xLabel = "game";
    g.xMin = 1;
    // At least 2, so that the x range from 1 is not empty when the series is.
    g.xMax = std::max<double>(2, static_cast<double>(series.size()));
    // A single game stands in the middle of the graph, not on its axis.
    if (series.size() == 1) {
        g.xMin = 0.5;
        g.xMax = 1.5;
    }
    std::vector<std::pair<double, double>> all;
    if (kind == GraphKind::WinRate) {
        g.title = "Win rate over the last " + std::to_string(HistoryView::WinRateWindow) +
                  " games (" + VariantName(suits) + ")";
        g.yLabel = "%";
        g.yMin = 0;
        g.yMax = 100;
        int wins = 0;
        for (size_t i = 0; i < series.size(); ++i) {
            // A running sum: the game that drops out of the window is subtracted, so no point
            // needs the whole window added up again. Until the window is full the rate covers the
            // games so far: a win followed by a loss gives 100, then 50.
            wins += series[i].won;
            if (i >= HistoryView::WinRateWindow) wins -= series[i - HistoryView::WinRateWindow].won;
            const size_t window = std::min<size_t>(i + 1, HistoryView::WinRateWindow);
            all.emplace_back(static_cast<double>(i + 1),
                             100.0 * wins / static_cast<double>(window));
        }
    } else {
        const bool time = kind == GraphKind::Time;
        g.title =
            std::string(time ? "Time" : "Moves") + " of won games (" + VariantName(suits) + ")";
        g.yLabel = time ? "min" : "moves";
        g.yMin = 0;
        double most = 0;
        for (size_t i = 0; i < series.size(); ++i) {
            // Games not won get no point but still count in i, so x stays the game's place in the
            // series: wins in games 1 and 4 stand at 1 and 4.
            if (!series[i].won) continue;
            const double y =
                time ? static_cast<double>(series[i].timeMs) / 60000.0 : series[i].moves;
            most = std::max(most, y);
            all.emplace_back(static_cast<double>(i + 1), y);
        }
        // Leaves a tenth of room above the highest point, so 20 gives 22. With no wins, or only
        // zero values, 1 keeps the y range from being empty.
        g.yMax = most > 0 ? most * 1.1 : 1;
    }
    // Thinned evenly, the last point always kept, so that 100,000 games draw as fast as 100.
    const size_t step =
        (all.size() + HistoryView::MostGraphPoints - 1) / HistoryView::MostGraphPoints;
    for (size_t i = 0; i < all.size(); i += std::max<size_t>(step, 1)) g.points.push_back(all[i]);
    // This can add one point beyond the limit. Each x occurs once, so equal points mean that the
    // loop already took the last one.
    if (!all.empty() && g.points.back() != all.back()) g.points.push_back(all.back());
    return graph_sprite::Encode(g);
}

HistoryView LoadHistoryView(GameRecordStore& store, const GameRecordStore::Filter& filter,
                            int offset, GraphKind kind, const std::string& table) {
    HistoryView view;
    view.total = store.Count(filter);
    // Counted without a filter, so that an empty page can tell "no matches" from "no games at
    // all".
    view.kept = store.Count(GameRecordStore::Filter{});
    // An offset past the end, as after a narrower filter, falls back to the start of the last
    // page. If a page had 20 rows, 45 games would give 44 / 20 * 20 = 40. With no games the result
    // is 0.
    if (offset >= view.total)
        offset =
            std::max(0, (view.total - 1) / HistoryView::RowsPerPage * HistoryView::RowsPerPage);
    view.offset = std::max(0, offset);
    for (const GameRecord& g : store.Page(filter, view.offset, HistoryView::RowsPerPage)) {
        HistoryView::Row row;
        row.id = g.id;
        row.date = g.started.substr(0, 16);
        row.variant = VariantName(g.variant);
        // Tests whether a number is present, not its value, so a deal numbered 0 is shown as "0".
        row.deal = g.deal ? std::to_string(*g.deal) : "unknown";
        row.grade = g.grade.substr(0, 12);  // empty: the deal has no grade
        row.result = ResultName(g.result) + (g.daily ? " (daily)" : "");
        row.score = std::to_string(g.score);
        row.time = DurationText(g.timeMs);
        row.moves = std::to_string(g.moves);
        row.suits = g.variant;
        row.dealNumber = g.deal;
        // Watching needs both the deal number and a complete record; either one alone is not
        // enough.
        row.canWatch = g.deal.has_value() && g.complete;
        view.rows.push_back(std::move(row));
    }
    if (view.total == 0)
        view.pageText = view.kept > 0 ? "No games match these filters" : "No games yet";
    else
        view.pageText = std::to_string(view.offset + 1) + "\u2013" +
                        std::to_string(view.offset + static_cast<int>(view.rows.size())) + " of " +
                        std::to_string(view.total);
    // Summary and graph cover one variant even when the filter has none (0): then the first row on
    // the page decides, and 2 suits stand in when the page is empty.
    view.graphVariant = filter.variant       ? filter.variant
                        : !view.rows.empty() ? view.rows.front().suits
                                             : 2;
    view.summary = SummaryText(store.SummaryOf(view.graphVariant), view.graphVariant);
    view.graph = GraphSprite(store.Series(view.graphVariant), kind, view.graphVariant, table);
    return view;
}
