// SPDX-License-Identifier: GPL-3.0-or-later
// Windows and buttons: the panel, the buttons in a shade of the table, the veil behind a
// window, the band of a won game's results, check boxes, choices and the banner's place.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "looks/drawing.h"

namespace looks::detail {

namespace {
double PanelRadius(double w, double h) {
    return std::min(w, h) * 0.06;
}
double PanelFrameWidth(double h) {
    return std::max(2.0, h / 120);
}
}  // namespace

PanelBox PanelInside(int w, int h) {
    // The frame is stroked along the rounded rectangle (2, 2, w - 6, h - 7), half its width on
    // either side; its corners curve within a radius of the rectangle's corners. A pixel of
    // margin keeps clear of the smoothing of its edges.
    const double r = PanelRadius(w, h), half = PanelFrameWidth(h) / 2;
    return {static_cast<int>(std::ceil(2 + half)) + 1, static_cast<int>(std::ceil(2 + r)) + 1,
            static_cast<int>(std::floor(w - 4 - half)) - 1,
            static_cast<int>(std::floor(h - 5 - r)) - 1};
}

void Panel(cairo_t* cr, double w, double h) {
    const double r = PanelRadius(w, h);
    RoundedRect(cr, 3, 5, w - 6, h - 7, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, w - 6, h - 7, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.99, 0.96, 0.89);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.93, 0.87, 0.74);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Source(cr, kGold);
    cairo_set_line_width(cr, PanelFrameWidth(h));
    cairo_stroke(cr);
}

void FocusRing(cairo_t* cr, double w, double h) {
    // The keyboard focus of a window's buttons: a thin amber frame round the button, thick
    // enough to see on the light panel and on the dark button edge alike.
    const double line = std::max(2.0, h / 12);
    RoundedRect(cr, line, line, w - 2 * line, h - 2 * line, h * 0.22);
    cairo_set_source_rgba(cr, 0.1, 0.06, 0.02, 0.55);
    cairo_set_line_width(cr, line * 1.8);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.72, 0.1, 1);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void Button(cairo_t* cr, double w, double h, const ButtonShade& shade) {
    // A shade of the table's colour, dark enough for white captions.
    const double r = h * 0.3;
    RoundedRect(cr, 1, 1, w - 2, h - 2, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, shade.top.r, shade.top.g, shade.top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, shade.bottom.r, shade.bottom.g, shade.bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Source(cr, shade.edge, 0.9);
    cairo_set_line_width(cr, std::max(1.0, h / 30));
    cairo_stroke(cr);
    RoundedRect(cr, 3, 3, w - 6, h * 0.42, r * 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_fill(cr);
}

void Veil(cairo_t* cr, double, double) {
    // Dims the table behind a window.
    cairo_set_source_rgba(cr, 0.02, 0.03, 0.05, 0.6);
    cairo_paint(cr);
}

void ResultsBand(cairo_t* cr, double w, double h) {
    // The dark band behind the results of a won game, on which the record colour reads.
    RoundedRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.12);
    cairo_set_source_rgb(cr, 0.2, 0.15, 0.09);
    cairo_fill_preserve(cr);
    Source(cr, kGold);
    cairo_set_line_width(cr, std::max(1.0, h / 90));
    cairo_stroke(cr);
}

void CheckBox(cairo_t* cr, double w, double h, bool on) {
    // A check box.
    const double s = std::min(w, h);
    cairo_translate(cr, (w - s) / 2, (h - s) / 2);
    RoundedRect(cr, s * 0.08, s * 0.08, s * 0.84, s * 0.84, s * 0.16);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.3, 0.25, 0.18);
    cairo_set_line_width(cr, std::max(1.5, s / 14));
    cairo_stroke(cr);
    if (on) {
        cairo_move_to(cr, s * 0.24, s * 0.52);
        cairo_line_to(cr, s * 0.43, s * 0.72);
        cairo_line_to(cr, s * 0.78, s * 0.28);
        cairo_set_source_rgb(cr, 0.1, 0.45, 0.22);
        cairo_set_line_width(cr, std::max(2.0, s / 7));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void Choice(cairo_t* cr, double w, double h, bool chosen) {
    RoundedRect(cr, 2, 2, w - 4, h - 4, std::min(w, h) * 0.12);
    cairo_set_source_rgba(cr, 1, 1, 1, chosen ? 0.6 : 0.35);
    cairo_fill_preserve(cr);
    if (chosen)
        Source(cr, kGold);
    else
        cairo_set_source_rgba(cr, 0.4, 0.35, 0.3, 0.5);
    cairo_set_line_width(cr, chosen ? std::max(3.0, h / 18) : std::max(1.0, h / 60));
    cairo_stroke(cr);
}

void BannerArea(cairo_t* cr, double w, double h) {
    // Where the advertising service shows its banner; the local service serves none.
    RoundedRect(cr, 0, 0, w, h, h * 0.12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    Glyph(cr, "advertisement", w / 2, h / 2, h * 0.14, false, {0.75, 0.8, 0.76});
}

}  // namespace looks::detail
