// SPDX-License-Identifier: GPL-3.0-or-later
// looks/history_graph: draws the history's graphs (looks/graph_name) on a piece of the
// table's felt: a frame, the axes with their numbers and names, light grid lines and the line
// of the points in gold, the title above. Sizes follow the picture, so it reads at any size.
#pragma once

#include <string>

typedef struct _cairo cairo_t;

namespace looks {

// Draws the graph named by a "graph:" sprite name into (0, 0, w, h); false for a name that
// does not read (nothing is drawn).
bool PaintGraph(cairo_t* cr, const std::string& name, double w, double h);
// Whether PaintGraph draws this name at this size: it reads, and the size is not too small.
bool GraphDrawable(const std::string& name, double w, double h);

}  // namespace looks
