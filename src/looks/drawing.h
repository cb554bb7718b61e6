// SPDX-License-Identifier: GPL-3.0-or-later
// looks/drawing: the drawing helpers every picture shares (rounded boxes, glyphs in the card
// font, the card's body) and the painters of each kind of picture, defined in the file of what
// they draw. (Private to looks/.)
#pragma once

#include <string>
#include <vector>

#include "looks/looks.h"
#include "looks/palette.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace looks::detail {

inline constexpr double Pi = 3.14159265358979323846;

void Source(cairo_t* cr, Rgb c, double a = 1);
// While a face is measured, the drawn boxes of its parts are collected here (device pixels).
extern std::vector<PartBox>* recordedParts;
void RecordBox(cairo_t* cr, double x0, double y0, double x1, double y1, const std::string& part);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A layout of the text in the card font, px the height of a capital in pixels; the caller
// unrefs it.
PangoLayout* CardTextLayout(cairo_t* cr, const std::string& text, double px, bool bold,
                            bool condensed);
// Text centred on (cx, cy) by its ink, px the height of a capital in pixels.
void Glyph(cairo_t* cr, const std::string& text, double cx, double cy, double px, bool bold,
           Rgb color, bool condensed = false, const char* part = nullptr);
// The width of the text's ink at the size Glyph draws it.
double InkWidth(cairo_t* cr, const std::string& text, double px, bool bold, bool condensed = false);
// The glyph of a suit: 1 clubs, 2 diamonds, 3 hearts, 4 spades.
const char* SuitGlyph(int suit);
// The rounded, outlined body of a card filled with the colour.
void CardBody(cairo_t* cr, double w, double h, Rgb fill);

// Cards and courts (cards.cpp). A face: suit 1 to 4, rank 1 (Ace) to 13 (King).
struct FaceLook {
    std::string name;
    int suit, rank;
    bool fourColours;
};
// The 52 faces in two colours, then the 52 in four.
const std::vector<FaceLook>& Faces();
const FaceLook* FindFace(const std::string& name);
void CardFace(cairo_t* cr, double w, double h, int suit, int rank, bool fourColours);

// Backs, tables and the table's pieces (backs_tables.cpp).
void CardBack(cairo_t* cr, double w, double h, Rgb base);
void Board(cairo_t* cr, double w, double h, Rgb centre, Rgb edge);
// The part (x, y, partW x partH) of the table Board draws at w x h, into pixels of rows of
// pitch bytes: the same pixels the whole picture has there.
void BoardPart(std::uint32_t* pixels, int pitch, int x, int y, int partW, int partH, double w,
               double h, Rgb centre, Rgb edge);
void Placeholder(cairo_t* cr, double w, double h);
void PlaceholderOutline(cairo_t* cr, double w, double h);
void Highlight(cairo_t* cr, double w, double h);

// Windows and buttons (windows_buttons.cpp).
void Panel(cairo_t* cr, double w, double h);
// The pixels of a panel drawn at w x h that lie inside its frame, clear of its rounded corners
// and of the frame's smoothed edge: each row of them is of one colour (the shade runs from top
// to bottom). x1 and y1 are past the last column and row.
struct PanelBox {
    int x0, y0, x1, y1;
};
PanelBox PanelInside(int w, int h);
void FocusRing(cairo_t* cr, double w, double h);
void Button(cairo_t* cr, double w, double h, const ButtonShade& shade);
void Veil(cairo_t* cr, double w, double h);
void ResultsBand(cairo_t* cr, double w, double h);
void CheckBox(cairo_t* cr, double w, double h, bool on);
void Choice(cairo_t* cr, double w, double h, bool chosen);
void BannerArea(cairo_t* cr, double w, double h);

// Icons (icons.cpp).
void Speaker(cairo_t* cr, double w, double h, bool on);
void Cup(cairo_t* cr, double w, double h);

}  // namespace looks::detail
