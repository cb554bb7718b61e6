// SPDX-License-Identifier: GPL-3.0-or-later
// looks: how everything is drawn. Cards, backs, tables, panels, buttons and icons are drawn
// with cairo at the exact pixel size they are shown at, and texts are laid out with pango in
// the DejaVu font, so that they stay crisp at any window size and density.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace looks {

// Premultiplied ARGB, 32 bits a pixel, rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// A face's name with this appended draws it in four suit colours (spades black, hearts red,
// diamonds blue, clubs green) instead of two.
inline const std::string FourColourSuffix = ":4c";

// Every sprite name the looks draw: the 52 faces ("KierA" ... "TreflK", "D" the Queen), the
// same with FourColourSuffix, the backs, the tables, the placeholder and its outline, the
// highlight, the panel, the buttons (plain and "button:" + a table's name), choices, check
// boxes, the results band, the veil, the cup, the speaker on and off and the banner's place.
std::vector<std::string> SpriteNames();

// Draws the named sprite (one of SpriteNames) at the size. False, and out untouched, for any
// other name.
bool DrawSprite(const std::string& name, int width, int height, Bitmap& out);

// True for a sprite whose every pixel is opaque at any size (the tables).
bool OpaqueSprite(const std::string& name);
// Draws the named sprite as DrawSprite does, but into pixels the caller holds: premultiplied
// ARGB, rows of pitch bytes (such as a texture's own memory, so that nothing is copied). False,
// and nothing drawn, for an unknown name or a pitch cairo cannot draw rows of.
bool DrawSpriteInto(const std::string& name, int width, int height, std::uint32_t* pixels,
                    int pitch);

// Draws the part (x, y, partW x partH) of an opaque sprite (OpaqueSprite) or of the window's
// panel drawn at width x height into pixels the caller holds, as DrawSpriteInto does: the same
// pixels the whole picture has there, so that a table is kept as a few tiles instead of one
// picture of the window's size, and a panel as its rims and a strip of its inside. False, and
// nothing drawn, for any other name, a part outside the picture or a pitch cairo cannot draw
// rows of.
bool DrawSpritePart(const std::string& name, int width, int height, int x, int y, int partW,
                    int partH, std::uint32_t* pixels, int pitch);

// A rectangle of whole pixels.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};
// For a sprite whose inside is opaque and of one colour along each row (the panel, shaded from
// top to bottom), that inside drawn at width x height: a narrow strip of it copied side by side
// gives the same pixels. False for any other sprite, or one too small to have such an inside.
bool RowUniformInside(const std::string& name, int width, int height, PixelBox& inside);

// True for a sprite of one colour all over (the veil): drawn at any size its pixels are all
// alike, so that a small tile of it stands for the whole.
bool UniformSprite(const std::string& name);

// Draws the named sprite (one of SpriteNames) into the box (0, 0, width, height) of any
// cairo target, such as an SVG or PNG file. False, and nothing drawn, for an unknown name.
bool PaintSprite(cairo_t* cr, const std::string& name, double width, double height);

// The drawn box of one part of a card face, in pixels from the top left: "index rank",
// "index suit", "corner suit" (each twice, the lower corner turned), "pip" or "figure".
struct PartBox {
    double x0, y0, x1, y1;
    std::string part;
};
// The boxes of every part of the named face drawn at the size; empty for a name that is no face.
std::vector<PartBox> FacePartBoxes(const std::string& face, int width, int height);
// The ink of a suit (1 clubs, 2 diamonds, 3 hearts, 4 spades) and the paper of a face, 0 to 1.
void SuitInk(int suit, bool fourColours, double& r, double& g, double& b);
void FacePaper(double& r, double& g, double& b);

enum class Align { Left, Center, Right };
struct TextStyle {
    double pixelSize = 16;  // the font size (em) in pixels
    bool bold = false;
    double r = 0, g = 0, b = 0, a = 1;
    int boxWidth = 100, boxHeight = 20;
    Align align = Align::Center;
};
// The text laid out in its box (wrapped, vertically centred). A short text of digits and
// colons (the clock) is put together from cached pictures of its glyphs, rim included, where
// no two glyphs meet in a pixel: the pixels of laying it out, but for a rim pixel here and there
// a few levels of 255 off (the scan converter rounds a row with other glyphs' corners in it a
// little differently); see DrawTextLaidOut.
Bitmap DrawText(const std::string& text, const TextStyle& style);
// The text laid out and drawn anew, whatever it is.
Bitmap DrawTextLaidOut(const std::string& text, const TextStyle& style);
// Glyph pictures kept for such texts at the moment.
size_t CachedGlyphs();
// Where the text's lines lie once laid out in its box (their logical extents, in pixels from
// the box's top left, vertically centred as drawn): wider or taller than the box, or starting
// above it, when the text does not fit and would be cut off.
struct TextBox {
    double x = 0, y = 0, width = 0, height = 0;
};
TextBox LaidOutTextBox(const std::string& text, const TextStyle& style);
// The same text painted into the box (0, 0, boxWidth, boxHeight) of any cairo target.
void PaintText(cairo_t* cr, const std::string& text, const TextStyle& style);

}  // namespace looks
