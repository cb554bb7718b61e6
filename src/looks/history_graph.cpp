// SPDX-License-Identifier: GPL-3.0-or-later
#include "looks/history_graph.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "looks/drawing.h"
#include "looks/graph_name.h"

namespace looks {
namespace {

// Channels run from 0 to 1, as cairo's colour calls take them.
struct Colour {
    double r, g, b;
};

// The table's felt, lighter and darker, as the table itself is drawn.
void FeltOf(const std::string& table, Colour& light, Colour& dark) {
    if (table == "BoardBlue") {
        light = {0.14, 0.36, 0.6};
        dark = {0.05, 0.16, 0.32};
    } else if (table == "BoardViolet") {
        light = {0.42, 0.24, 0.56};
        dark = {0.2, 0.09, 0.28};
    } else {
        // Any other table name, an empty one included, ends up here, so a graph with an unknown
        // table still gets a felt.
        light = {0.16, 0.5, 0.3};
        dark = {0.06, 0.26, 0.15};
    }
}

constexpr Colour kGoldLine{0.96, 0.8, 0.33};
constexpr Colour kCream{0.99, 0.96, 0.89};

enum class Anchor { Left, Centre, Right };

// One line of text with its reference point at (x, y): the left, middle or right of its
// vertical centre.
void Text(cairo_t* cr, const std::string& text, double x, double y, double size, Anchor anchor,
          bool bold, double alpha = 1, double widest = 0) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "DejaVu Sans");
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Absolute font sizes are in Pango units, PANGO_SCALE to the pixel; the lower bound keeps the
    // size from reaching zero.
    pango_font_description_set_absolute_size(font, std::max(size, 1.0) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), -1);
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    // A `widest` of 0 means no limit. With size 20, a text 200 wide and room for 100, the new size
    // is 20 * 100 / 200 = 10. The floor of 7 wins over the limit, so a very long text can still
    // stick out.
    if (widest > 0 && tw > widest) {
        // Too wide for its place (a small picture): smaller, as far as it stays readable.
        pango_font_description_set_absolute_size(font,
                                                 std::max(size * widest / tw, 7.0) * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_get_pixel_size(layout, &tw, &th);
    }
    // Uses the width measured after any shrinking, so the anchor holds for the text as drawn.
    const double left = anchor == Anchor::Left     ? x
                        : anchor == Anchor::Centre ? x - tw / 2.0
                                                   : x - tw;
    cairo_move_to(cr, left, y - th / 2.0);
    cairo_set_source_rgba(cr, kCream.r, kCream.g, kCream.b, alpha);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

// A round step for an axis of this span with at most `most` steps: 1, 2 or 5 times a power of ten.
double NiceStep(double span, int most) {
    // The span must be above zero for the logarithm. Span 20 with at most 6 steps: raw is 3.33 and
    // power 1, so 1 and 2 are too small and 5 is returned, giving 4 steps.
    const double raw = span / std::max(most, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * power >= raw) return f * power;
    return 10 * power;
}

std::string Number(double v) {
    char buffer[32];
    // "%.4g" alone would show 12000 as 1.2e+04, so large whole numbers are printed in full. For
    // the rest, four digits hide the rounding noise of computed grid values.
    if (std::fabs(v) >= 1000 && std::fabs(v - std::round(v)) < 1e-9)
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
    else
        std::snprintf(buffer, sizeof buffer, "%.4g", v);
    return buffer;
}

}  // namespace

// Keep this test equal to the one in PaintGraph: the sprite functions ask here first, and their
// painter drops PaintGraph's result.
bool GraphDrawable(const std::string& name, double w, double h) {
    GraphDescription g;
    return DecodeGraph(name, g) && w >= 8 && h >= 8;
}

bool PaintGraph(cairo_t* cr, const std::string& name, double w, double h) {
    GraphDescription g;
    if (!DecodeGraph(name, g) || w < 8 || h < 8) return false;
    cairo_save(cr);
    Colour light, dark;
    FeltOf(g.table, light, dark);
    // The felt, framed in gold like the panels.
    const double edge = std::max(1.5, h / 140);
    detail::RoundedRect(cr, edge, edge, w - 2 * edge, h - 2 * edge, std::min(w, h) * 0.05);
    cairo_pattern_t* felt = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(felt, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(felt, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, felt);
    // Keeps the path, which the gold stroke below uses again.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(felt);
    cairo_set_source_rgb(cr, 0.86, 0.68, 0.2);
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);

    // Text in proportion to the picture, never below a readable size.
    const double text = std::max(9.0, std::min(h / 13, w / 22));
    const double left = text * 3.6, right = w - text * 1.2;
    const double top = text * 3.0, bottom = h - text * 2.6;
    Text(cr, g.title, w / 2, text * 1.15, text * 1.05, Anchor::Centre, true, 1,
         w - 4 * edge - text);
    // Too little room for a plot: felt and title stand alone, and that still counts as drawn. At
    // 100 by 60 the text size is 9, top is 27 and bottom 36.6, which leaves only 9.6.
    if (right - left < 10 || bottom - top < 10) {
        cairo_restore(cr);
        return true;
    }
    // DecodeGraph has turned down ranges whose maximum is not above the minimum, so neither
    // mapping divides by zero. Y is flipped because cairo's y grows downwards.
    auto X = [&](double x) { return left + (x - g.xMin) / (g.xMax - g.xMin) * (right - left); };
    auto Y = [&](double y) { return bottom - (y - g.yMin) / (g.yMax - g.yMin) * (bottom - top); };

    // Grid lines and numbers.
    const int rows = std::max(2, static_cast<int>((bottom - top) / (text * 2.2)));
    const double yStep = NiceStep(g.yMax - g.yMin, rows);
    cairo_set_line_width(cr, std::max(1.0, text / 14));
    // The first multiple of the step at or above the minimum: from 12 with step 5 it is 15.
    const double firstY = std::ceil(g.yMin / yStep) * yStep;
    // Each value is computed from i, so rounding errors do not add up, and the sliver of a step
    // added to the limit keeps a last line that falls on yMax.
    for (int i = 0; firstY + i * yStep <= g.yMax + yStep * 1e-6; ++i) {
        const double y = firstY + i * yStep;
        // Set again in each round, since Text leaves its own colour as the source.
        cairo_set_source_rgba(cr, kCream.r, kCream.g, kCream.b, 0.22);
        cairo_move_to(cr, left, Y(y));
        cairo_line_to(cr, right, Y(y));
        cairo_stroke(cr);
        Text(cr, Number(y), left - text * 0.4, Y(y), text * 0.85, Anchor::Right, false, 0.9);
    }
    const int columns = std::max(2, static_cast<int>((right - left) / (text * 3.5)));
    // A step of at least 1 keeps the numbers on this axis whole: a range of 0 to 1 shows just 0
    // and 1, however many columns fit.
    const double xStep = std::max(1.0, NiceStep(g.xMax - g.xMin, columns));
    const double firstX = std::ceil(g.xMin / xStep) * xStep;
    for (int i = 0; firstX + i * xStep <= g.xMax + xStep * 1e-6; ++i) {
        const double x = firstX + i * xStep;
        Text(cr, Number(x), X(x), bottom + text * 0.8, text * 0.85, Anchor::Centre, false, 0.9);
    }
    // The axes.
    cairo_set_source_rgba(cr, kCream.r, kCream.g, kCream.b, 0.85);
    cairo_set_line_width(cr, std::max(1.0, text / 9));
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, left, bottom);
    cairo_line_to(cr, right, bottom);
    cairo_stroke(cr);
    Text(cr, g.xLabel, (left + right) / 2, h - text * 0.9, text * 0.9, Anchor::Centre, false);
    Text(cr, g.yLabel, left - text * 0.4, top - text * 1.0, text * 0.9, Anchor::Right, false);

    if (g.points.empty()) {
        Text(cr, "No games yet", (left + right) / 2, (top + bottom) / 2, text, Anchor::Centre,
             false);
        cairo_restore(cr);
        return true;
    }
    // The line in gold, with a dot on each point when there are few; a dot on the edge of the
    // plot is drawn whole.
    const double dot = std::max(2.0, text / 4);
    cairo_save(cr);
    // DecodeGraph does not check points against the ranges; the line of one lying outside is cut
    // off here.
    cairo_rectangle(cr, left - dot - 1, top - std::max(text * 0.3, dot + 1),
                    right - left + 2 * dot + 2,
                    bottom - top + std::max(text * 0.3, dot + 1) + dot + 1);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, std::max(1.5, text / 5));
    cairo_set_source_rgb(cr, kGoldLine.r, kGoldLine.g, kGoldLine.b);
    for (size_t i = 0; i < g.points.size(); ++i) {
        const double px = X(g.points[i].first), py = Y(g.points[i].second);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    // A path of a single move strokes nothing, so a lone point gets a tiny segment.
    if (g.points.size() == 1) cairo_line_to(cr, X(g.points[0].first) + 0.1, Y(g.points[0].second));
    cairo_stroke(cr);
    if (g.points.size() <= 60) {
        for (const auto& [x, y] : g.points) {
            cairo_arc(cr, X(x), Y(y), dot, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // The first restore lifts the clip, the second undoes the save made at the start.
    cairo_restore(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace looks
