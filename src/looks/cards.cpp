// SPDX-License-Identifier: GPL-3.0-or-later
// Card faces: the corner indices, the pips and our own court figures.
#include <cairo.h>

#include <algorithm>
#include <map>

#include "looks/drawing.h"

namespace looks::detail {
namespace {

// Suits are numbered as in the table in Faces: 1 Trefl, 2 Karo, 3 Kier, 4 Pik. With four colours
// they are green, blue, red and black; with two, 2 and 3 are red and the rest black.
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
    // With two colours the robe of the black suits is a dark blue, not a shade of their black ink.
    return suit == 2 || suit == 3 ? Rgb{0.72, 0.1, 0.16} : Rgb{0.14, 0.22, 0.48};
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
    // The path is kept so that the same rounded frame can be stroked in the suit's ink afterwards.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    Source(cr, ink, 0.8);
    const double frameWidth = std::max(1.0, w / 70);
    cairo_set_line_width(cr, frameWidth);
    cairo_stroke(cr);
    // A stroke lies half outside its path, so the recorded box grows by half the line on every
    // side. At w = 140 the line is 2 wide and the box reaches 1 beyond the frame.
    RecordBox(cr, x - frameWidth / 2, y - frameWidth / 2, x + w + frameWidth / 2,
              y + h + frameWidth / 2, "figure");
    const double cx = x + w / 2;
    // Shoulders and robe.
    cairo_move_to(cr, x + w * 0.12, y + h * 0.98);
    // The two curves mirror each other about cx and meet at the neck, 0.55 of the height down.
    // Closing the path draws the straight hem at 0.98, just inside the frame.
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
    // Filling clears the path, so each eye starts afresh; without that a line would join the two.
    cairo_arc(cr, cx - w * 0.06, y + h * 0.41, w * 0.018, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_arc(cr, cx + w * 0.06, y + h * 0.41, w * 0.018, 0, 2 * Pi);
    cairo_fill(cr);
    // Cairo's angles grow from the x axis towards positive y, which is downwards here, so 0.2 to
    // 0.8 Pi is the lower part of the circle and curves as a smile. It is stroked with the width
    // set for the head's outline.
    cairo_arc(cr, cx, y + h * 0.44, w * 0.07, 0.2 * Pi, 0.8 * Pi);
    cairo_stroke(cr);
    // Headwear: a five-point crown for the King, a three-point crown with pearls for the Queen,
    // a feathered cap for the Jack.
    const double top = y + h * 0.1, base = y + h * 0.31;
    if (rank == 13) {
        cairo_move_to(cr, cx - w * 0.2, base);
        // Nine points, 0.05 w apart: the even ones are the five tips and the odd ones the four
        // valleys between them. At i = 4 the point is cx itself, the middle tip.
        for (int i = 0; i <= 8; ++i) {
            const double px = cx - w * 0.2 + w * 0.4 * i / 8;
            cairo_line_to(cr, px, i % 2 == 0 ? top : base - h * 0.08);
        }
        cairo_line_to(cr, cx + w * 0.2, base);
        cairo_close_path(cr);
        Source(cr, trim);
        cairo_fill(cr);
    } else if (rank == 12) {
        // The middle tip reaches top, and the outer two stop 0.06 h lower; the pearls below must
        // use the same heights to sit on the tips.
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
            // The exact comparison holds because the list carries an unchanged copy of cx.
            cairo_arc(cr, px, px == cx ? top : top + h * 0.06, w * 0.03, 0, 2 * Pi);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        }
    } else {
        // Both control points lie at the height of top, so the cap's crown rises three quarters of
        // the way from base to top.
        cairo_move_to(cr, cx - w * 0.2, base);
        cairo_curve_to(cr, cx - w * 0.2, top, cx + w * 0.2, top, cx + w * 0.2, base);
        cairo_close_path(cr);
        Source(cr, robe);
        cairo_fill(cr);
        // The feather is an open curve, stroked and not filled, from the cap out to the right.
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
    // The empty first entry lets the rank, 1 to 13, serve as the index directly.
    static const char* ranks[] = {"",  "A", "2", "3",  "4", "5", "6",
                                  "7", "8", "9", "10", "J", "Q", "K"};
    const double indexPx = h * 0.105;
    // This is the middle of the line, not its upper edge. At h = 200 the index is 21 high and its
    // middle lies at 6 + 10.5 + 2 = 18.5.
    const double top = h * 0.03 + indexPx / 2 + h * 0.01;
    const std::string rankText = ranks[rank];
    // Only "10" has two characters, and it is narrowed to leave room for the suit.
    const bool condensed = rankText.size() > 1;
    // The suit follows the rank's own ink, a small gap after it, whatever the font makes of it.
    const double rankWidth = InkWidth(cr, rankText, indexPx, true, condensed);
    const double suitWidth = InkWidth(cr, SuitGlyph(suit), indexPx * 0.95, false);
    const double gap = std::max(1.5, indexPx * 0.15);
    // Glyphs are placed by their middle, so half the measured width is added to put the rank's
    // left edge at 0.07 w. The suit is placed in the same way, after the rank and the gap.
    Glyph(cr, rankText, w * 0.07 + rankWidth / 2, top, indexPx, true, ink, condensed, "index rank");
    Glyph(cr, SuitGlyph(suit), w * 0.07 + rankWidth + gap + suitWidth / 2, top, indexPx * 0.95,
          false, ink, false, "index suit");
    Glyph(cr, SuitGlyph(suit), w * 0.88, top, indexPx * 0.8, false, ink, false, "corner suit");
}

}  // namespace

// Draws the paper, then both corner bands, then one of three middles: a court figure from 11 up, a
// single large pip for the Ace, or a layout of pips for 2 to 10. The rank must be 1 to 13, as it
// indexes the rank texts and the layouts.
void CardFace(cairo_t* cr, double w, double h, int suit, int rank, bool fourColours) {
    CardBody(cr, w, h, kPaper);
    const Rgb ink = SuitColor(suit, fourColours);
    CornerIndex(cr, w, h, suit, rank, ink);
    cairo_save(cr);
    // Moving the origin to the far corner before the half turn sends a point (x, y) to (w - x, h -
    // y), so the same call draws the lower corners upside down. The restore brings back upright
    // coordinates for the middle.
    cairo_translate(cr, w, h);
    cairo_rotate(cr, Pi);
    CornerIndex(cr, w, h, suit, rank, ink);
    cairo_restore(cr);

    // The pips and figures keep clear of both corner bands.
    const double areaTop = h * 0.185, areaBottom = h * 0.815, areaLeft = w * 0.2,
                 areaRight = w * 0.8;
    if (rank >= 11) {
        // The figure is wider than the pip area, from 0.16 w to 0.84 w, but keeps the same top and
        // bottom.
        CourtFigure(cr, w * 0.16, areaTop, w * 0.68, areaBottom - areaTop, suit, rank, fourColours);
        return;
    }
    if (rank == 1) {
        // Suit 4 gets a larger Ace than the others, 0.34 of the height against 0.28.
        Glyph(cr, SuitGlyph(suit), w / 2, h / 2, h * (suit == 4 ? 0.34 : 0.28), false, ink, false,
              "pip");
        return;
    }
    // Positions are fractions of the pip area: x from the left column (0) to the right (1), y from
    // the top row (0) to the bottom (1).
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
    // From 7 up the pips are smaller, since more of them share the same height.
    const double pipPx = h * (rank <= 6 ? 0.125 : 0.11);
    // The outer rows move in by a little over half a pip, so that the pips stay inside the area.
    // At h = 200 a 6 has pips of 25 and rows at 52.5, 100 and 147.5.
    const double y0 = areaTop + pipPx * 0.62, y1 = areaBottom - pipPx * 0.62;
    for (const Pip& p : layouts.at(rank)) {
        const double px = areaLeft + (areaRight - areaLeft) * p.x;
        const double py = y0 + (y1 - y0) * p.y;
        // Pips in the lower half stand upside down. The limit lies between the middle row at 0.5,
        // which stays upright, and the next row used, at 2/3. Moving to the pip's middle first
        // makes it turn in place.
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

// Built at the first call and kept for the rest of the run: 4 suits by 13 ranks, first in two
// colours and then in four, 104 looks in all. A name joins suit, rank and suffix, so suit 3 with
// rank 12 is "KierD" in two colours.
const std::vector<FaceLook>& Faces() {
    static const std::vector<FaceLook> faces = [] {
        // The suits by their names in the faces' names, and the ranks Ace to King ("D" the Queen).
        static const std::pair<const char*, int> suits[] = {
            {"Kier", 3}, {"Karo", 2}, {"Pik", 4}, {"Trefl", 1}};
        static const char* const ranks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                            "8", "9", "10", "J", "D", "K"};
        std::vector<FaceLook> all;
        for (bool fourColours : {false, true})
            for (const auto& [suitName, suit] : suits)
                for (int rank = 1; rank <= 13; ++rank)
                    all.push_back({std::string(suitName) + ranks[rank - 1] +
                                       (fourColours ? FourColourSuffix : ""),
                                   suit, rank, fourColours});
        return all;
    }();
    return faces;
}

// The pointer leads into the lasting list, so the caller must not free it; a name that matches no
// face gives null.
const FaceLook* FindFace(const std::string& name) {
    for (const FaceLook& face : Faces())
        if (face.name == name) return &face;
    return nullptr;
}

}  // namespace looks::detail

namespace looks {

// Runs the real drawing on a throwaway image and collects the boxes it records, so the boxes
// follow the drawing code without a second set of sizes. An unknown face gives an empty list.
std::vector<PartBox> FacePartBoxes(const std::string& face, int width, int height) {
    std::vector<PartBox> parts;
    const detail::FaceLook* look = detail::FindFace(face);
    if (!look) return parts;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
    cairo_t* cr = cairo_create(surface);
    // The recorder points at the local list just for this one drawing. It must be null again
    // before the return, or later drawings would record into a list that is gone.
    detail::recordedParts = &parts;
    detail::CardFace(cr, width, height, look->suit, look->rank, look->fourColours);
    detail::recordedParts = nullptr;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return parts;
}

// Hands out the ink the faces are drawn with as plain numbers, so callers need not know the
// internal colour type.
void SuitInk(int suit, bool fourColours, double& r, double& g, double& b) {
    const detail::Rgb c = detail::SuitColor(suit, fourColours);
    r = c.r;
    g = c.g;
    b = c.b;
}

void FacePaper(double& r, double& g, double& b) {
    r = detail::kPaper.r;
    g = detail::kPaper.g;
    b = detail::kPaper.b;
}

}  // namespace looks
