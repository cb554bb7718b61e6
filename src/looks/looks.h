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

// Draws the named sprite at the size. Names: the 52 faces ("KierA" ... "TreflK"), "Back1" to
// "Back3", "Bottom1", "Bottom1Outline", "BoardGreen", "BoardBlue", "BoardViolet", "panel",
// "button", "choice", "choice:selected", "cup", "soundon", "soundoff", "banner". False for
// any other name.
bool DrawSprite(const std::string& name, int width, int height, Bitmap& out);

// Draws the named sprite (names as for DrawSprite) into the box (0, 0, width, height) of any
// cairo target, such as an SVG or PNG file. False, and nothing drawn, for an unknown name.
bool PaintSprite(cairo_t* cr, const std::string& name, double width, double height);

enum class Align { Left, Center, Right };
struct TextStyle {
    double pixelSize = 16;  // the font size (em) in pixels
    bool bold = false;
    double r = 0, g = 0, b = 0, a = 1;
    int boxWidth = 100, boxHeight = 20;
    Align align = Align::Center;
};
// The text laid out in its box (wrapped, vertically centred).
Bitmap DrawText(const std::string& text, const TextStyle& style);

}  // namespace looks
