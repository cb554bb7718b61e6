// SPDX-License-Identifier: GPL-3.0-or-later
// looks/graph_name: a line graph as the game describes it and the looks draw it: a title, the
// names of the axes, their ranges and the points. The game hands it over as the name of a
// sprite ("graph:" followed by the fields), so that every front end draws it through its
// ordinary sprite path and caches it like any other picture. The game writes the name
// (ui/graph_sprite, as the layers keep the game from including the looks); the looks read it
// here, and a test holds the two to one format.
#pragma once

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace looks {

struct GraphDescription {
    std::string title;   // shown at the top, e.g. "Win rate, last 20 games"
    std::string xLabel;  // e.g. "game"
    std::string yLabel;  // e.g. "%"
    std::string table;   // the table's look, so the graph takes its colours ("BoardGreen")
    double xMin = 0, xMax = 1;
    double yMin = 0, yMax = 1;
    std::vector<std::pair<double, double>> points;  // in order of x
};

inline constexpr const char* GraphSpritePrefix = "graph:";

inline bool IsGraphSprite(const std::string& name) {
    return name.rfind(GraphSpritePrefix, 0) == 0;
}

// False for a name that is no graph or does not read; `g` is then unspecified.
inline bool DecodeGraph(const std::string& name, GraphDescription& g) {
    if (!IsGraphSprite(name)) return false;
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(name.substr(std::string(GraphSpritePrefix).size()));
    while (std::getline(in, field, '|')) fields.push_back(field);
    if (name.back() == '|') fields.push_back("");
    if (fields.size() != 6) return false;
    g = GraphDescription{};
    g.title = fields[0];
    g.xLabel = fields[1];
    g.yLabel = fields[2];
    g.table = fields[3];
    if (std::sscanf(fields[4].c_str(), "%lf,%lf,%lf,%lf", &g.xMin, &g.xMax, &g.yMin, &g.yMax) != 4)
        return false;
    if (!std::isfinite(g.xMin) || !std::isfinite(g.xMax) || !std::isfinite(g.yMin) ||
        !std::isfinite(g.yMax) || g.xMax <= g.xMin || g.yMax <= g.yMin)
        return false;
    std::istringstream points(fields[5]);
    while (std::getline(points, field, ';')) {
        double x = 0, y = 0;
        if (std::sscanf(field.c_str(), "%lf,%lf", &x, &y) != 2 || !std::isfinite(x) ||
            !std::isfinite(y))
            return false;
        g.points.emplace_back(x, y);
    }
    return true;
}

}  // namespace looks
