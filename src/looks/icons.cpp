// SPDX-License-Identifier: GPL-3.0-or-later
// Icons: the speaker of the sound switch (on and off) and the cup of a new record.
#include <cairo.h>

#include <algorithm>

#include "looks/drawing.h"

namespace looks::detail {

// Paints two icons from fractions of the box they are given, so they scale with it. Speaker keeps
// its proportions in a centred square, while Cup stretches with w and h separately. Both leave
// their source and line width in the context, and Speaker its moved origin too, so a caller that
// draws on must save and restore around them.
void Speaker(cairo_t* cr, double w, double h, bool on) {
    const double s = std::min(w, h);
    // A box of 100 by 60 gives s 60 and moves the origin 20 to the right.
    cairo_translate(cr, (w - s) / 2, (h - s) / 2);
    RoundedRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2);
    cairo_set_source_rgb(cr, 0.18, 0.49, 0.36);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, s * 0.2, s * 0.4);
    cairo_line_to(cr, s * 0.34, s * 0.4);
    cairo_line_to(cr, s * 0.52, s * 0.24);
    cairo_line_to(cr, s * 0.52, s * 0.76);
    cairo_line_to(cr, s * 0.34, s * 0.6);
    cairo_line_to(cr, s * 0.2, s * 0.6);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, s * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (on) {
        // Both waves are centred on the cone's front edge and span 45 degrees either side of
        // level.
        cairo_arc(cr, s * 0.52, s * 0.5, s * 0.14, -Pi / 4, Pi / 4);
        cairo_stroke(cr);
        cairo_arc(cr, s * 0.52, s * 0.5, s * 0.26, -Pi / 4, Pi / 4);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, s * 0.62, s * 0.38);
        cairo_line_to(cr, s * 0.82, s * 0.62);
        // A second move_to starts a separate line, so one stroke draws the whole cross.
        cairo_move_to(cr, s * 0.82, s * 0.38);
        cairo_line_to(cr, s * 0.62, s * 0.62);
        cairo_stroke(cr);
    }
}

void Cup(cairo_t* cr, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.8, 0.6, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 1, 0.9, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.55, 0.1);
    cairo_set_source(cr, g);
    cairo_move_to(cr, w * 0.22, h * 0.1);
    cairo_line_to(cr, w * 0.78, h * 0.1);
    cairo_curve_to(cr, w * 0.78, h * 0.5, w * 0.62, h * 0.6, w * 0.55, h * 0.62);
    cairo_line_to(cr, w * 0.55, h * 0.76);
    cairo_line_to(cr, w * 0.7, h * 0.9);
    cairo_line_to(cr, w * 0.3, h * 0.9);
    cairo_line_to(cr, w * 0.45, h * 0.76);
    cairo_line_to(cr, w * 0.45, h * 0.62);
    cairo_curve_to(cr, w * 0.38, h * 0.6, w * 0.22, h * 0.5, w * 0.22, h * 0.1);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, w * 0.06);
    cairo_arc(cr, w * 0.22, h * 0.28, w * 0.13, Pi / 2, 3 * Pi / 2);
    cairo_stroke(cr);
    // Runs backwards from the bottom through the right to the top; cairo_arc with these angles
    // would go round the left, across the bowl.
    cairo_arc_negative(cr, w * 0.78, h * 0.28, w * 0.13, Pi / 2, -Pi / 2);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

}  // namespace looks::detail
