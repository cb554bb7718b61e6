// SPDX-License-Identifier: GPL-3.0-or-later
// The history's graphs: the sprite name carries the graph and reads back the same; names that
// do not read draw nothing; a graph draws at every size the window is shown at, in the
// table's colours, with its line in gold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "looks/graph_name.h"
#include "looks/looks.h"
#include "ui/graph_sprite.h"
#include "ui/history_view.h"

namespace {

struct Counts {
    int gold = 0, greenFelt = 0, blueFelt = 0;
};

Counts CountColours(const looks::Bitmap& b) {
    Counts c;
    for (std::uint32_t p : b.pixels) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
        if (r > 200 && g > 160 && bl < 120) ++c.gold;
        if (g > r + 40 && g > bl + 30) ++c.greenFelt;
        if (bl > r + 40 && bl > g + 20) ++c.blueFelt;
    }
    return c;
}

}  // namespace

TEST(HistoryGraph, spriteName_roundTrips_andRefusesWhatDoesNotRead) {
    graph_sprite::Graph g;  // written by the game, read by the looks
    g.title = "Win rate, last 20 | games";
    g.xLabel = "game";
    g.yLabel = "%";
    g.table = "BoardBlue";
    g.xMin = 1;
    g.xMax = 40;
    g.yMin = 0;
    g.yMax = 100;
    g.points = {{1, 0}, {2, 50}, {40, 37.5}};
    looks::GraphDescription back;
    ASSERT_TRUE(looks::DecodeGraph(graph_sprite::Encode(g), back));
    EXPECT_EQ(back.title, "Win rate  last 20   games");  // the separators are not kept
    EXPECT_EQ(back.table, "BoardBlue");
    EXPECT_EQ(back.points, g.points);
    EXPECT_EQ(back.xMax, 40);
    const char* bad[] = {"graph",
                         "graph:",
                         "panel",
                         "graph:a|b|c|d|0,1,0,1",
                         "graph:a|b|c|d|1,1,0,1|",
                         "graph:a|b|c|d|0,1,0,nan|",
                         "graph:a|b|c|d|0,1,0,1|1,2;x",
                         "graph:a|b|c|d|0,1,0,1|1|",
                         "graph:a|b|c|d|0,1,0,1|1,2|extra"};
    for (const char* name : bad) EXPECT_FALSE(looks::DecodeGraph(name, back)) << name;
    looks::Bitmap out;
    EXPECT_FALSE(looks::DrawSprite("graph:a|b|c", 200, 100, out));
}

TEST(HistoryGraph, drawsAtEverySize_inTheTablesColours_withAGoldLine) {
    std::vector<GameRecordStore::SeriesPoint> series;
    for (int i = 0; i < 300; ++i) series.push_back({i % 3 == 0, 60000 + i * 1000, 100 + i % 40});
    for (const char* table : {"BoardGreen", "BoardBlue"}) {
        for (GraphKind kind : {GraphKind::WinRate, GraphKind::Time, GraphKind::Moves}) {
            const std::string name = GraphSprite(series, kind, 2, table);
            looks::GraphDescription graph;
            ASSERT_TRUE(looks::DecodeGraph(name, graph));
            EXPECT_LE(graph.points.size(), static_cast<size_t>(HistoryView::MostGraphPoints) + 1);
            // The graph's place at the smallest window (640x360) up to a large one (2560x1440).
            for (auto [w, h] : {std::pair{215, 160}, {430, 320}, {860, 640}}) {
                SCOPED_TRACE(std::string(table) + " " + std::to_string(w) + "x" +
                             std::to_string(h));
                looks::Bitmap bitmap;
                ASSERT_TRUE(looks::DrawSprite(name, w, h, bitmap));
                ASSERT_EQ(bitmap.pixels.size(), static_cast<size_t>(w * h));
                const Counts c = CountColours(bitmap);
                EXPECT_GT(c.gold, w * h / 400);  // the line and the frame
                if (std::string(table) == "BoardGreen")
                    EXPECT_GT(c.greenFelt, w * h / 2);
                else
                    EXPECT_GT(c.blueFelt, w * h / 2);
            }
        }
    }
    // No games: an empty graph with its axes, and a picture too small for anything.
    looks::Bitmap empty;
    EXPECT_TRUE(
        looks::DrawSprite(GraphSprite({}, GraphKind::WinRate, 1, "BoardGreen"), 300, 200, empty));
    looks::Bitmap tiny;
    EXPECT_FALSE(
        looks::DrawSprite(GraphSprite(series, GraphKind::Moves, 1, "BoardGreen"), 4, 4, tiny));
}

// One game: its point is drawn whole, clear of the axes, so that the graph does not look empty.
TEST(HistoryGraph, oneGame_drawsItsPointWhole) {
    const int w = 430, h = 320;
    looks::Bitmap empty;
    ASSERT_TRUE(
        looks::DrawSprite(GraphSprite({}, GraphKind::WinRate, 2, "BoardGreen"), w, h, empty));
    const int frame = CountColours(empty).gold;
    const double text = std::max(9.0, std::min(h / 13.0, w / 22.0));
    const double dot = M_PI * std::pow(std::max(2.0, text / 4), 2);
    for (bool won : {true, false}) {
        looks::Bitmap one;
        ASSERT_TRUE(looks::DrawSprite(
            GraphSprite({{won, 60000, 100}}, GraphKind::WinRate, 2, "BoardGreen"), w, h, one));
        EXPECT_GT(CountColours(one).gold - frame, 0.8 * dot) << (won ? "a win" : "a loss");
    }
}

TEST(HistoryGraph, winRate_isOverTheLastTwentyGames) {
    // Ten wins, then thirty losses: the rate falls from 100 to 0 within twenty games.
    std::vector<GameRecordStore::SeriesPoint> series;
    for (int i = 0; i < 40; ++i) series.push_back({i < 10, 0, 0});
    looks::GraphDescription g;
    ASSERT_TRUE(looks::DecodeGraph(GraphSprite(series, GraphKind::WinRate, 4, "BoardGreen"), g));
    ASSERT_EQ(g.points.size(), 40u);
    EXPECT_EQ(g.points[9].second, 100);
    EXPECT_EQ(g.points[19].second, 50);                       // games 1 to 20: ten won
    EXPECT_EQ(g.points[29].second, 0);                        // games 11 to 30: none won
    EXPECT_NEAR(g.points[14].second, 100.0 * 10 / 15, 1e-3);  // the name keeps six digits
}
