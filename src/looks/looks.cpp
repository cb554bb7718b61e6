// SPDX-License-Identifier: GPL-3.0-or-later
#include "looks/looks.h"

#include "looks/graph_spec.h"
#include "looks/history_graph.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace looks {
namespace {

constexpr double Pi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};
constexpr Rgb kRed{0.78, 0.07, 0.16};
constexpr Rgb kBlack{0.1, 0.1, 0.13};
constexpr Rgb kBlue{0.05, 0.25, 0.75};
constexpr Rgb kGreen{0.0, 0.45, 0.16};
constexpr Rgb kPaper{0.995, 0.985, 0.965};
constexpr Rgb kGold{0.86, 0.68, 0.2};

void Source(cairo_t* cr, Rgb c, double a = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// While a face is measured, the drawn boxes of its parts are collected here (device pixels).
std::vector<PartBox>* recordedParts = nullptr;

void RecordBox(cairo_t* cr, double x0, double y0, double x1, double y1, const std::string& part) {
    if (!recordedParts) return;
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
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, Pi / 2, Pi);
    cairo_arc(cr, x + r, y + r, r, Pi, 3 * Pi / 2);
    cairo_close_path(cr);
}

// A layout of the text in the card font, px the height of a capital in pixels; the caller
// unrefs it.
PangoLayout* CardTextLayout(cairo_t* cr, const std::string& text, double px, bool bold, bool condensed) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, condensed ? "DejaVu Sans Condensed" : "DejaVu Sans");
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, px * 1.37 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// Text centred on (cx, cy) by its ink, px the height of a capital in pixels.
void Glyph(cairo_t* cr, const std::string& text, double cx, double cy, double px, bool bold,
           Rgb color, bool condensed = false, const char* part = nullptr) {
    PangoLayout* layout = CardTextLayout(cr, text, px, bold, condensed);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    Source(cr, color);
    cairo_move_to(cr, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
    pango_cairo_show_layout(cr, layout);
    if (part)
        RecordBox(cr, cx - ink.width / 2.0, cy - ink.height / 2.0, cx + ink.width / 2.0,
                  cy + ink.height / 2.0, part);
    g_object_unref(layout);
}

// The width of the text's ink at the size Glyph draws it.
double InkWidth(cairo_t* cr, const std::string& text, double px, bool bold,
                bool condensed = false) {
    PangoLayout* layout = CardTextLayout(cr, text, px, bold, condensed);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    return ink.width;
}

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

Rgb SuitColor(int suit, bool fourColours) {
    if (fourColours) return suit == 1 ? kGreen : suit == 2 ? kBlue : suit == 3 ? kRed : kBlack;
    return suit == 2 || suit == 3 ? kRed : kBlack;
}

// The robe of a court figure, a shade of its suit's colour.
Rgb RobeColor(int suit, bool fourColours) {
    if (fourColours)
        return suit == 1   ? Rgb{0.04, 0.42, 0.2}
               : suit == 2 ? Rgb{0.1, 0.28, 0.7}
               : suit == 3 ? Rgb{0.72, 0.1, 0.16}
                           : Rgb{0.22, 0.23, 0.28};
    return suit == 2 || suit == 3 ? Rgb{0.72, 0.1, 0.16} : Rgb{0.14, 0.22, 0.48};
}

void CardBody(cairo_t* cr, double w, double h, Rgb fill) {
    const double r = w * 0.08;
    RoundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, r);
    Source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, w / 110));
    cairo_set_source_rgba(cr, 0.35, 0.35, 0.38, 0.9);
    cairo_stroke(cr);
}

// A crown over a head and shoulders in the suit's colours: our own court figure.
void CourtFigure(cairo_t* cr, double x, double y, double w, double h, int suit, int rank,
                 bool fourColours) {
    const Rgb ink = SuitColor(suit, fourColours);
    const Rgb robe = RobeColor(suit, fourColours);
    const Rgb trim = kGold;
    // Frame.
    RoundedRect(cr, x, y, w, h, w * 0.06);
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(bg, 0, 1.0, 0.97, 0.88);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.96, 0.9, 0.76);
    cairo_set_source(cr, bg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    Source(cr, ink, 0.8);
    const double frameWidth = std::max(1.0, w / 70);
    cairo_set_line_width(cr, frameWidth);
    cairo_stroke(cr);
    RecordBox(cr, x - frameWidth / 2, y - frameWidth / 2, x + w + frameWidth / 2,
              y + h + frameWidth / 2, "figure");
    const double cx = x + w / 2;
    // Shoulders and robe.
    cairo_move_to(cr, x + w * 0.12, y + h * 0.98);
    cairo_curve_to(cr, x + w * 0.14, y + h * 0.62, x + w * 0.3, y + h * 0.55, cx, y + h * 0.55);
    cairo_curve_to(cr, x + w * 0.7, y + h * 0.55, x + w * 0.86, y + h * 0.62, x + w * 0.88,
                   y + h * 0.98);
    cairo_close_path(cr);
    Source(cr, robe);
    cairo_fill(cr);
    // A sash in gold with the suit on it.
    cairo_move_to(cr, x + w * 0.3, y + h * 0.58);
    cairo_line_to(cr, x + w * 0.42, y + h * 0.58);
    cairo_line_to(cr, x + w * 0.72, y + h * 0.98);
    cairo_line_to(cr, x + w * 0.58, y + h * 0.98);
    cairo_close_path(cr);
    Source(cr, trim);
    cairo_fill(cr);
    Glyph(cr, SuitGlyph(suit), x + w * 0.28, y + h * 0.8, h * 0.13, false, {1, 1, 1});
    // Head.
    cairo_arc(cr, cx, y + h * 0.42, w * 0.17, 0, 2 * Pi);
    cairo_set_source_rgb(cr, 0.98, 0.84, 0.7);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.45, 0.3, 0.2, 0.8);
    cairo_set_line_width(cr, std::max(1.0, w / 90));
    cairo_stroke(cr);
    // Eyes and a smile.
    cairo_set_source_rgb(cr, 0.2, 0.15, 0.1);
    cairo_arc(cr, cx - w * 0.06, y + h * 0.41, w * 0.018, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_arc(cr, cx + w * 0.06, y + h * 0.41, w * 0.018, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_arc(cr, cx, y + h * 0.44, w * 0.07, 0.2 * Pi, 0.8 * Pi);
    cairo_stroke(cr);
    // Headwear: a five-point crown for the King, a three-point crown with pearls for the Queen,
    // a feathered cap for the Jack.
    const double top = y + h * 0.1, base = y + h * 0.31;
    if (rank == 13) {
        cairo_move_to(cr, cx - w * 0.2, base);
        for (int i = 0; i <= 8; ++i) {
            const double px = cx - w * 0.2 + w * 0.4 * i / 8;
            cairo_line_to(cr, px, i % 2 == 0 ? top : base - h * 0.08);
        }
        cairo_line_to(cr, cx + w * 0.2, base);
        cairo_close_path(cr);
        Source(cr, trim);
        cairo_fill(cr);
    } else if (rank == 12) {
        cairo_move_to(cr, cx - w * 0.17, base);
        cairo_line_to(cr, cx - w * 0.17, top + h * 0.06);
        cairo_line_to(cr, cx - w * 0.06, base - h * 0.07);
        cairo_line_to(cr, cx, top);
        cairo_line_to(cr, cx + w * 0.06, base - h * 0.07);
        cairo_line_to(cr, cx + w * 0.17, top + h * 0.06);
        cairo_line_to(cr, cx + w * 0.17, base);
        cairo_close_path(cr);
        Source(cr, trim);
        cairo_fill(cr);
        for (double px : {cx - w * 0.17, cx, cx + w * 0.17}) {
            cairo_arc(cr, px, px == cx ? top : top + h * 0.06, w * 0.03, 0, 2 * Pi);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        }
    } else {
        cairo_move_to(cr, cx - w * 0.2, base);
        cairo_curve_to(cr, cx - w * 0.2, top, cx + w * 0.2, top, cx + w * 0.2, base);
        cairo_close_path(cr);
        Source(cr, robe);
        cairo_fill(cr);
        cairo_move_to(cr, cx + w * 0.08, top + h * 0.05);
        cairo_curve_to(cr, cx + w * 0.3, top - h * 0.04, cx + w * 0.38, top + h * 0.02,
                       cx + w * 0.36, top + h * 0.1);
        cairo_set_line_width(cr, std::max(1.5, w / 40));
        Source(cr, trim);
        cairo_stroke(cr);
    }
}

// One corner's index: rank and suit on one line, readable on the narrowest strip of a covered
// card, and the suit again small in the other top corner. The lower corner is this turned.
void CornerIndex(cairo_t* cr, double w, double h, int suit, int rank, Rgb ink) {
    static const char* ranks[] = {"",  "A", "2", "3",  "4", "5", "6",
                                  "7", "8", "9", "10", "J", "Q", "K"};
    const double indexPx = h * 0.105;
    const double top = h * 0.03 + indexPx / 2 + h * 0.01;
    const std::string rankText = ranks[rank];
    const bool condensed = rankText.size() > 1;
    // The suit follows the rank's own ink, a small gap after it, whatever the font makes of it.
    const double rankWidth = InkWidth(cr, rankText, indexPx, true, condensed);
    const double suitWidth = InkWidth(cr, SuitGlyph(suit), indexPx * 0.95, false);
    const double gap = std::max(1.5, indexPx * 0.15);
    Glyph(cr, rankText, w * 0.07 + rankWidth / 2, top, indexPx, true, ink, condensed, "index rank");
    Glyph(cr, SuitGlyph(suit), w * 0.07 + rankWidth + gap + suitWidth / 2, top, indexPx * 0.95,
          false, ink, false, "index suit");
    Glyph(cr, SuitGlyph(suit), w * 0.88, top, indexPx * 0.8, false, ink, false, "corner suit");
}

void CardFace(cairo_t* cr, double w, double h, int suit, int rank, bool fourColours) {
    CardBody(cr, w, h, kPaper);
    const Rgb ink = SuitColor(suit, fourColours);
    CornerIndex(cr, w, h, suit, rank, ink);
    cairo_save(cr);
    cairo_translate(cr, w, h);
    cairo_rotate(cr, Pi);
    CornerIndex(cr, w, h, suit, rank, ink);
    cairo_restore(cr);

    // The pips and figures keep clear of both corner bands.
    const double areaTop = h * 0.185, areaBottom = h * 0.815, areaLeft = w * 0.2,
                 areaRight = w * 0.8;
    if (rank >= 11) {
        CourtFigure(cr, w * 0.16, areaTop, w * 0.68, areaBottom - areaTop, suit, rank, fourColours);
        return;
    }
    if (rank == 1) {
        Glyph(cr, SuitGlyph(suit), w / 2, h / 2, h * (suit == 4 ? 0.34 : 0.28), false, ink, false,
              "pip");
        return;
    }
    struct Pip {
        double x, y;
    };
    static const std::map<int, std::vector<Pip>> layouts = {
        {2, {{0.5, 0}, {0.5, 1}}},
        {3, {{0.5, 0}, {0.5, 0.5}, {0.5, 1}}},
        {4, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {5, {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}}},
        {6, {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}}},
        {7, {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}}},
        {8, {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}}},
        {9,
         {{0, 0},
          {1, 0},
          {0, 1 / 3.0},
          {1, 1 / 3.0},
          {0.5, 0.5},
          {0, 2 / 3.0},
          {1, 2 / 3.0},
          {0, 1},
          {1, 1}}},
        {10,
         {{0, 0},
          {1, 0},
          {0.5, 1 / 6.0},
          {0, 1 / 3.0},
          {1, 1 / 3.0},
          {0, 2 / 3.0},
          {1, 2 / 3.0},
          {0.5, 5 / 6.0},
          {0, 1},
          {1, 1}}},
    };
    const double pipPx = h * (rank <= 6 ? 0.125 : 0.11);
    const double y0 = areaTop + pipPx * 0.62, y1 = areaBottom - pipPx * 0.62;
    for (const Pip& p : layouts.at(rank)) {
        const double px = areaLeft + (areaRight - areaLeft) * p.x;
        const double py = y0 + (y1 - y0) * p.y;
        if (p.y > 0.55) {
            cairo_save(cr);
            cairo_translate(cr, px, py);
            cairo_rotate(cr, Pi);
            Glyph(cr, SuitGlyph(suit), 0, 0, pipPx, false, ink, false, "pip");
            cairo_restore(cr);
        } else {
            Glyph(cr, SuitGlyph(suit), px, py, pipPx, false, ink, false, "pip");
        }
    }
}

void CardBack(cairo_t* cr, double w, double h, Rgb base) {
    CardBody(cr, w, h, {0.98, 0.98, 0.98});
    // A narrow margin, so that the colour shows on the thin strip of a covered card.
    const double m = w * 0.035;
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.05);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(fill, 0, base.r * 1.15, base.g * 1.15, base.b * 1.15);
    cairo_pattern_add_color_stop_rgb(fill, 1, base.r * 0.8, base.g * 0.8, base.b * 0.8);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_save(cr);
    cairo_clip(cr);
    // A lattice of fine diagonal lines.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_set_line_width(cr, std::max(1.0, w / 90));
    const double step = w / 7;
    for (double d = -h; d < w + h; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d + h, 0);
        cairo_line_to(cr, d, h);
    }
    cairo_stroke(cr);
    // A medallion in the middle.
    cairo_arc(cr, w / 2, h / 2, w * 0.2, 0, 2 * Pi);
    Source(cr, base, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_set_line_width(cr, std::max(1.0, w / 60));
    cairo_stroke(cr);
    Glyph(cr, "\u2660", w / 2, h / 2, w * 0.2, false, {1, 1, 1});
    cairo_restore(cr);
}

// The felt grain's dots: each a 1-pixel square at a fixed pseudo-random spot, light or dark.
template <typename DotFn>
void ForEachGrainDot(double w, double h, DotFn dot) {
    unsigned state = 12345;
    const int dots = static_cast<int>(w * h / 90);
    for (int i = 0; i < dots; ++i) {
        state = state * 1664525u + 1013904223u;
        const double x = (state >> 8) % 100000 / 100000.0 * w;
        state = state * 1664525u + 1013904223u;
        const double y = (state >> 8) % 100000 / 100000.0 * h;
        dot(x, y, ((state >> 4) & 1) != 0);
    }
}

// a * b / 255, rounded as the image compositor rounds it.
inline unsigned MulUn8(unsigned a, unsigned b) {
    const unsigned t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Lays the grain straight into an untransformed ARGB32 image: the same anti-aliased squares a
// cairo fill gives, blended per pixel, without the thousands of single fills. False (nothing
// drawn) for any other target, which then takes the cairo path.
bool IsPlainImage(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_get_group_target(cr) != target ||  // a group is pushed: draw into that
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != 0 || m.y0 != 0 || dx != 0 ||
        dy != 0)
        return false;
    // No clip short of the whole image: the grain is written without looking at one.
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    const bool whole = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1 &&
                       clip->rectangles[0].x <= 0 && clip->rectangles[0].y <= 0 &&
                       clip->rectangles[0].x + clip->rectangles[0].width >=
                           cairo_image_surface_get_width(target) &&
                       clip->rectangles[0].y + clip->rectangles[0].height >=
                           cairo_image_surface_get_height(target);
    cairo_rectangle_list_destroy(clip);
    return whole;
}

void GrainIntoImage(cairo_t* cr, double w, double h) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    if (!data) return;
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    const unsigned alpha = static_cast<unsigned>(0.035 * 255 + 0.5);
    auto blend = [&](int px, int py, unsigned coverage, bool light) {
        if (px < 0 || py < 0 || px >= width || py >= height || coverage == 0) return;
        auto* p = reinterpret_cast<std::uint32_t*>(data + py * stride) + px;
        const unsigned a = MulUn8(alpha, coverage);
        const unsigned keep = 255 - a;
        const unsigned add = light ? a : 0;  // premultiplied white or black
        const std::uint32_t d = *p;
        const unsigned da = MulUn8(d >> 24, keep) + a;
        const unsigned dr = MulUn8((d >> 16) & 255, keep) + add;
        const unsigned dg = MulUn8((d >> 8) & 255, keep) + add;
        const unsigned db = MulUn8(d & 255, keep) + add;
        *p = (da << 24) | (dr << 16) | (dg << 8) | db;
    };
    ForEachGrainDot(w, h, [&](double x, double y, bool light) {
        // Positions in 1/256 pixel, as cairo keeps them; the square covers parts of 2x2 pixels.
        const long fx = std::lround(x * 256), fy = std::lround(y * 256);
        const int x0 = static_cast<int>(fx >> 8), y0 = static_cast<int>(fy >> 8);
        const unsigned rx = static_cast<unsigned>(fx & 255), ry = static_cast<unsigned>(fy & 255);
        const unsigned cx[2] = {256 - rx, rx}, cy[2] = {256 - ry, ry};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const unsigned area = cx[i] * cy[j];  // out of 65536
                blend(x0 + i, y0 + j, std::min(255u, (area * 255 + 32768) >> 16), light);
            }
    });
    cairo_surface_mark_dirty(target);
}

void Board(cairo_t* cr, double w, double h, Rgb centre, Rgb edge) {
    cairo_pattern_t* g =
        cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.1, w / 2, h / 2, w * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, centre.r, centre.g, centre.b);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    if (!IsPlainImage(cr)) {
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        ForEachGrainDot(w, h, [&](double x, double y, bool light) {
            cairo_set_source_rgba(cr, light ? 1 : 0, light ? 1 : 0, light ? 1 : 0, 0.035);
            cairo_rectangle(cr, x, y, 1, 1);
            cairo_fill(cr);
        });
        return;
    }
    // The radial shading is smooth, so it is worked out at a quarter of the size and scaled
    // up: a full-size radial paint alone costs tens of milliseconds on a large window.
    constexpr int kShadeStep = 4;
    const int sw = std::max(1, static_cast<int>(std::ceil(w / kShadeStep)));
    const int sh = std::max(1, static_cast<int>(std::ceil(h / kShadeStep)));
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
    cairo_t* sc = cairo_create(small);
    cairo_scale(sc, 1.0 / kShadeStep, 1.0 / kShadeStep);
    cairo_set_source(sc, g);
    cairo_paint(sc);
    cairo_destroy(sc);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_scale(cr, kShadeStep, kShadeStep);
    cairo_set_source_surface(cr, small, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(small);
    // A faint felt grain.
    GrainIntoImage(cr, w, h);
}

void Speaker(cairo_t* cr, double w, double h, bool on) {
    const double s = std::min(w, h);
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
        cairo_arc(cr, s * 0.52, s * 0.5, s * 0.14, -Pi / 4, Pi / 4);
        cairo_stroke(cr);
        cairo_arc(cr, s * 0.52, s * 0.5, s * 0.26, -Pi / 4, Pi / 4);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, s * 0.62, s * 0.38);
        cairo_line_to(cr, s * 0.82, s * 0.62);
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
    cairo_arc_negative(cr, w * 0.78, h * 0.28, w * 0.13, Pi / 2, -Pi / 2);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

bool ParseFace(const std::string& fullName, int& suit, int& rank, bool& fourColours) {
    static const std::pair<const char*, int> suits[] = {
        {"Kier", 3}, {"Karo", 2}, {"Pik", 4}, {"Trefl", 1}};
    std::string name = fullName;
    fourColours = name.size() > FourColourSuffix.size() &&
                  name.compare(name.size() - FourColourSuffix.size(), FourColourSuffix.size(),
                               FourColourSuffix) == 0;
    if (fourColours) name.resize(name.size() - FourColourSuffix.size());
    for (const auto& [prefix, number] : suits) {
        const size_t n = std::strlen(prefix);
        if (name.compare(0, n, prefix) != 0) continue;
        const std::string r = name.substr(n);
        suit = number;
        if (r == "A")
            rank = 1;
        else if (r == "J")
            rank = 11;
        else if (r == "D")
            rank = 12;
        else if (r == "K")
            rank = 13;
        else if (!r.empty() && r.size() <= 2 && std::isdigit(static_cast<unsigned char>(r[0])))
            rank = std::atoi(r.c_str());
        else
            return false;
        return rank >= 1 && rank <= 13;
    }
    return false;
}

struct ButtonShade {
    Rgb top, bottom, edge;
};
ButtonShade ButtonShadeFor(const std::string& table) {
    if (table == "BoardBlue") return {{0.13, 0.31, 0.56}, {0.07, 0.18, 0.37}, {0.03, 0.08, 0.2}};
    if (table == "BoardViolet") return {{0.37, 0.21, 0.5}, {0.22, 0.11, 0.32}, {0.11, 0.04, 0.17}};
    return {{0.13, 0.42, 0.28}, {0.07, 0.27, 0.17}, {0.03, 0.14, 0.08}};
}

bool Paint(cairo_t* cr, const std::string& name, double w, double h) {
    if (IsGraphSprite(name)) return PaintGraph(cr, name, w, h);  // the history's graphs
    int suit = 0, rank = 0;
    bool fourColours = false;
    if (ParseFace(name, suit, rank, fourColours)) {
        CardFace(cr, w, h, suit, rank, fourColours);
        return true;
    }
    if (name == "Back1")
        CardBack(cr, w, h, {0.72, 0.12, 0.14});
    else if (name == "Back2")
        CardBack(cr, w, h, {0.13, 0.33, 0.7});
    else if (name == "Back3")
        CardBack(cr, w, h, {0.45, 0.2, 0.6});
    else if (name == "BoardGreen")
        Board(cr, w, h, {0.16, 0.5, 0.3}, {0.06, 0.26, 0.15});
    else if (name == "BoardBlue")
        Board(cr, w, h, {0.14, 0.36, 0.6}, {0.05, 0.16, 0.32});
    else if (name == "BoardViolet")
        Board(cr, w, h, {0.42, 0.24, 0.56}, {0.2, 0.09, 0.28});
    else if (name == "Bottom1") {
        RoundedRect(cr, w * 0.04, w * 0.04, w * 0.92, h - w * 0.08, w * 0.08);
        cairo_set_source_rgba(cr, 1, 0.86, 0.3, 0.25);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 0.86, 0.3, 0.95);
        cairo_set_line_width(cr, std::max(2.0, w / 25));
        cairo_stroke(cr);
    } else if (name == "Bottom1Outline") {
        RoundedRect(cr, w * 0.03, w * 0.03, w * 0.94, h - w * 0.06, w * 0.08);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
        cairo_set_line_width(cr, std::max(1.0, w / 60));
        const double dash[] = {w / 14, w / 20};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
    } else if (name == "Highlight") {
        // A bold white frame with a soft edge; the sprite's tint gives it its colour.
        const double line = std::max(3.0, w / 18);
        RoundedRect(cr, line, line, w - 2 * line, h - 2 * line, w * 0.09);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_set_line_width(cr, line * 2);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    } else if (name == "panel") {
        const double r = std::min(w, h) * 0.06;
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
        cairo_set_line_width(cr, std::max(2.0, h / 120));
        cairo_stroke(cr);
    } else if (name == "button" || name.rfind("button:", 0) == 0) {
        // A shade of the table's colour, dark enough for white captions.
        const ButtonShade shade =
            ButtonShadeFor(name.size() > 7 ? name.substr(7) : std::string("BoardGreen"));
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
    } else if (name == "veil") {
        // Dims the table behind a window.
        cairo_set_source_rgba(cr, 0.02, 0.03, 0.05, 0.6);
        cairo_paint(cr);
    } else if (name == "resultsband") {
        // The dark band behind the results of a won game, on which the record colour reads.
        RoundedRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.12);
        cairo_set_source_rgb(cr, 0.2, 0.15, 0.09);
        cairo_fill_preserve(cr);
        Source(cr, kGold);
        cairo_set_line_width(cr, std::max(1.0, h / 90));
        cairo_stroke(cr);
    } else if (name == "toggle:on" || name == "toggle:off") {
        // A check box.
        const double s = std::min(w, h);
        cairo_translate(cr, (w - s) / 2, (h - s) / 2);
        RoundedRect(cr, s * 0.08, s * 0.08, s * 0.84, s * 0.84, s * 0.16);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.3, 0.25, 0.18);
        cairo_set_line_width(cr, std::max(1.5, s / 14));
        cairo_stroke(cr);
        if (name == "toggle:on") {
            cairo_move_to(cr, s * 0.24, s * 0.52);
            cairo_line_to(cr, s * 0.43, s * 0.72);
            cairo_line_to(cr, s * 0.78, s * 0.28);
            cairo_set_source_rgb(cr, 0.1, 0.45, 0.22);
            cairo_set_line_width(cr, std::max(2.0, s / 7));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
    } else if (name == "choice" || name == "choice:selected") {
        const bool chosen = name == "choice:selected";
        RoundedRect(cr, 2, 2, w - 4, h - 4, std::min(w, h) * 0.12);
        cairo_set_source_rgba(cr, 1, 1, 1, chosen ? 0.6 : 0.35);
        cairo_fill_preserve(cr);
        if (chosen)
            Source(cr, kGold);
        else
            cairo_set_source_rgba(cr, 0.4, 0.35, 0.3, 0.5);
        cairo_set_line_width(cr, chosen ? std::max(3.0, h / 18) : std::max(1.0, h / 60));
        cairo_stroke(cr);
    } else if (name == "cup")
        Cup(cr, w, h);
    else if (name == "soundon")
        Speaker(cr, w, h, true);
    else if (name == "soundoff")
        Speaker(cr, w, h, false);
    else if (name == "banner") {
        // Where the advertising service shows its banner; the local service serves none.
        RoundedRect(cr, 0, 0, w, h, h * 0.12);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        cairo_fill(cr);
        Glyph(cr, "advertisement", w / 2, h / 2, h * 0.14, false, {0.75, 0.8, 0.76});
    } else
        return false;
    return true;
}

// A cairo surface drawing straight into the bitmap's own pixels (cleared), so that nothing is
// copied after drawing: an ARGB32 row of w pixels is exactly 4 w bytes, as the bitmap's rows.
cairo_surface_t* SurfaceOn(Bitmap& out, int width, int height) {
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels.data()),
                                               CAIRO_FORMAT_ARGB32, width, height, width * 4);
}

}  // namespace

std::vector<PartBox> FacePartBoxes(const std::string& face, int width, int height) {
    std::vector<PartBox> parts;
    int suit = 0, rank = 0;
    bool fourColours = false;
    if (!ParseFace(face, suit, rank, fourColours)) return parts;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
    cairo_t* cr = cairo_create(surface);
    recordedParts = &parts;
    CardFace(cr, width, height, suit, rank, fourColours);
    recordedParts = nullptr;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return parts;
}

void SuitInk(int suit, bool fourColours, double& r, double& g, double& b) {
    const Rgb c = SuitColor(suit, fourColours);
    r = c.r;
    g = c.g;
    b = c.b;
}

void FacePaper(double& r, double& g, double& b) {
    r = kPaper.r;
    g = kPaper.g;
    b = kPaper.b;
}

bool DrawSprite(const std::string& name, int width, int height, Bitmap& out) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Bitmap drawn;
    cairo_surface_t* surface = SurfaceOn(drawn, width, height);
    cairo_t* cr = cairo_create(surface);
    const bool known = Paint(cr, name, width, height);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    if (known) out = std::move(drawn);
    return known;
}

bool PaintSprite(cairo_t* cr, const std::string& name, double width, double height) {
    cairo_save(cr);
    const bool known = Paint(cr, name, width, height);
    cairo_restore(cr);
    return known;
}

Bitmap DrawText(const std::string& text, const TextStyle& style) {
    const int w = std::max(style.boxWidth, 1), h = std::max(style.boxHeight, 1);
    Bitmap out;
    cairo_surface_t* surface = SurfaceOn(out, w, h);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "DejaVu Sans");
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, style.pixelSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, w * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_alignment(layout, style.align == Align::Left    ? PANGO_ALIGN_LEFT
                                       : style.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    const double top = (h - logical.height) / 2.0;
    // Light text gets a soft dark rim, so that it reads on light panels as on the felt.
    if (0.3 * style.r + 0.59 * style.g + 0.11 * style.b > 0.75) {
        cairo_move_to(cr, 0, top);
        pango_cairo_layout_path(cr, layout);
        cairo_set_source_rgba(cr, 0.25, 0.18, 0.05, 0.55 * style.a);
        cairo_set_line_width(cr, std::max(1.5, style.pixelSize / 9));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_set_source_rgba(cr, style.r, style.g, style.b, style.a);
    cairo_move_to(cr, 0, top);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace looks
