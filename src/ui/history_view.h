// SPDX-License-Identifier: GPL-3.0-or-later
// ui/history_view: what the history window shows, read from the history's database: one page
// of games newest first under the filters, how many there are, the records for purists of a
// variant and its graph. Pure data (no scene), so that opening the window can be measured
// alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scoring/game_record_store.h"

enum class GraphKind { WinRate, Time, Moves };

struct HistoryView {
    static constexpr int RowsPerPage = 8;
    static constexpr int WinRateWindow = 20;  // the win rate is over this many last games
    static constexpr int MostGraphPoints = 200;

    struct Row {
        std::int64_t id = 0;
        std::string date, variant, deal, grade, result, score, time, moves;
        int suits = 0;
        std::optional<std::uint32_t> dealNumber;
        bool canWatch = false;  // its deal and its whole list of actions are known
    };
    std::vector<Row> rows;
    int total = 0;         // games under the filters
    int kept = 0;          // games in the history, whatever the filters
    int offset = 0;        // of the first row
    std::string pageText;  // "1–8 of 120", "No games match these filters" or "No games yet"
    int graphVariant = 2;  // the variant of the graph and the records below it
    std::string summary;   // the records for purists and the honest counts, one per line
    std::string graph;     // the graph as a sprite name (ui/graph_sprite)
};

// Reads the view. The graph and the records are of the filter's variant, or without one of the
// newest game's (two suits when there is none). `table` names the table's look for the colours.
HistoryView LoadHistoryView(GameRecordStore& store, const GameRecordStore::Filter& filter,
                            int offset, GraphKind kind, const std::string& table);

// "1 suit", "2 suits", "4 suits"; "All variants" for 0.
std::string VariantName(int suits);
// "Won", "Lost", "Given up", "New game", "Restart", "Demo".
std::string ResultName(GameResult result);
// A duration in milliseconds as hh:mm:ss (the hours not cut at a day).
std::string DurationText(std::int64_t ms);
// The graph of a variant's games, oldest first (its points thinned to at most MostGraphPoints).
std::string GraphSprite(const std::vector<GameRecordStore::SeriesPoint>& series, GraphKind kind,
                        int suits, const std::string& table);
