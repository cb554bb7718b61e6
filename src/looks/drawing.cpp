// SPDX-License-Identifier: GPL-3.0-or-later
#include "looks/drawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>

namespace looks::detail {

// Builds paths, text and card bodies with cairo and pango in the caller's context and its current
// user space. CardTextLayout makes the layout that both Glyph and InkWidth measure, so a width
// asked for beforehand matches what is drawn with the same settings. Glyph can also hand its ink
// box to RecordBox, which stores it only while recordedParts points to a list. Colours and line
// widths set here stay in the context, as nothing saves or restores it.
void Source(cairo_t* cr, Rgb c, double a) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

std::vector<PartBox>* recordedParts = nullptr;

void RecordBox(cairo_t* cr, double x0, double y0, double x1, double y1, const std::string& part) {
    if (!recordedParts) return;
    // Under a rotation any corner can be the outermost, so all four are transformed and the box
    // spans them.
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    PartBox box{1e9, 1e9, -1e9, -1e9, part};
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        box.x0 = std::min(box.x0, xs[i]);
        box.y0 = std::min(box.y0, ys[i]);
        box.x1 = std::max(box.x1, xs[i]);
        box.y1 = std::max(box.y1, ys[i]);
    }
    recordedParts->push_back(box);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path cairo would join the current point to the first arc; the straight
    // sides come from the lines cairo_arc adds between arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, Pi / 2, Pi);
    cairo_arc(cr, x + r, y + r, r, Pi, 3 * Pi / 2);
    cairo_close_path(cr);
}

PangoLayout* CardTextLayout(cairo_t* cr, const std::string& text, double px, bool bold,
                            bool condensed) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, condensed ? "DejaVu Sans Condensed" : "DejaVu Sans");
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Turns a capital's height into a font size: px 20 gives 27.4 pixels.
    pango_font_description_set_absolute_size(font, px * 1.37 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

void Glyph(cairo_t* cr, const std::string& text, double cx, double cy, double px, bool bold,
           Rgb color, bool condensed, const char* part) {
    PangoLayout* layout = CardTextLayout(cr, text, px, bold, condensed);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    Source(cr, color);
    // The layout's origin is not where its ink starts: with cx 50, ink.x 2 and ink.width 20 the
    // origin goes to 38, so the ink runs from 40 to 60.
    cairo_move_to(cr, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
    pango_cairo_show_layout(cr, layout);
    if (part)
        RecordBox(cr, cx - ink.width / 2.0, cy - ink.height / 2.0, cx + ink.width / 2.0,
                  cy + ink.height / 2.0, part);
    g_object_unref(layout);
}

double InkWidth(cairo_t* cr, const std::string& text, double px, bool bold, bool condensed) {
    PangoLayout* layout = CardTextLayout(cr, text, px, bold, condensed);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    return ink.width;
}

// Values outside 1 to 3 all give spades, so the result is never null.
const char* SuitGlyph(int suit) {
    switch (suit) {
        case 1:
            return "\u2663";  // clubs
        case 2:
            return "\u2666";  // diamonds
        case 3:
            return "\u2665";  // hearts
        default:
            return "\u2660";  // spades
    }
}

void CardBody(cairo_t* cr, double w, double h, Rgb fill) {
    const double r = w * 0.08;
    // The inset leaves room for the outer half of the outline: at w 110 that is 0.5 of the 0.75.
    RoundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, r);
    Source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, w / 110));
    cairo_set_source_rgba(cr, 0.35, 0.35, 0.38, 0.9);
    cairo_stroke(cr);
}

}  // namespace looks::detail
