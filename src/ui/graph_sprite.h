// SPDX-License-Identifier: GPL-3.0-or-later
// ui/graph_sprite: a line graph of the history window written as the name of a sprite
// ("graph:" followed by its fields), which the looks read back (looks/graph_name) and draw
// through the front end's ordinary sprite path, cached like any other picture.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace graph_sprite {

struct Graph {
    std::string title;   // shown at the top, e.g. "Win rate, last 20 games"
    std::string xLabel;  // e.g. "game"
    std::string yLabel;  // e.g. "%"
    std::string table;   // the table's look, so the graph takes its colours ("BoardGreen")
    double xMin = 0, xMax = 1;
    double yMin = 0, yMax = 1;
    std::vector<std::pair<double, double>> points;  // in order of x
};

namespace detail {
// The text fields may not hold the separators; they are replaced.
inline std::string Clean(std::string s) {
    for (char& c : s)
        if (c == '|' || c == ';' || c == ',') c = ' ';
    return s;
}
inline std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}
}  // namespace detail

// "graph:" title | xLabel | yLabel | table | xMin,xMax,yMin,yMax | x,y;x,y;...
inline std::string Encode(const Graph& g) {
    using namespace detail;
    std::string s = "graph:";
    s +=
        Clean(g.title) + "|" + Clean(g.xLabel) + "|" + Clean(g.yLabel) + "|" + Clean(g.table) + "|";
    s += Number(g.xMin) + "," + Number(g.xMax) + "," + Number(g.yMin) + "," + Number(g.yMax) + "|";
    for (size_t i = 0; i < g.points.size(); ++i) {
        if (i) s += ";";
        s += Number(g.points[i].first) + "," + Number(g.points[i].second);
    }
    return s;
}

}  // namespace graph_sprite
