// SPDX-License-Identifier: GPL-3.0-or-later
// make_icon: draws the program's icon with the game's own card looks and writes it as a PNG of
// the given size or as an SVG. Runs at build time, so that the icons are never copied from
// anywhere else.
//   make_icon OUTPUT.png SIZE
//   make_icon OUTPUT.svg SIZE      (SIZE is the drawing's nominal size in points)
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "looks/looks.h"
#include "platform/text_forms.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// A fanned run of spades, three to the Ace in front. The cards turn about a point below them;
// the fan is then scaled and centred to fill the square, with a small margin.
void DrawIcon(cairo_t* cr, double size) {
    struct FanCard {
        const char* sprite;
        double degrees;
    };
    static const FanCard fan[] = {{"Pik3", -20}, {"Pik2", -3}, {"PikA", 14}};
    constexpr double CardWidth = 1, CardHeight = 1.4, PivotBelow = 1.1, Margin = 0.03;
    // Where a card's corner lands, the pivot at the origin.
    auto corner = [](double degrees, double x, double y) {
        const double a = degrees * Pi / 180;
        return std::pair{x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
    };
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const FanCard& card : fan)
        for (const double x : {-CardWidth / 2, CardWidth / 2})
            for (const double y : {-PivotBelow - CardHeight, -PivotBelow}) {
                const auto [cx, cy] = corner(card.degrees, x, y);
                left = std::min(left, cx), right = std::max(right, cx);
                top = std::min(top, cy), bottom = std::max(bottom, cy);
            }
    const double scale = size * (1 - 2 * Margin) / std::max(right - left, bottom - top);
    cairo_translate(cr, size / 2 - scale * (left + right) / 2,
                    size / 2 - scale * (top + bottom) / 2);
    cairo_scale(cr, scale, scale);
    for (const FanCard& card : fan) {
        cairo_save(cr);
        cairo_rotate(cr, card.degrees * Pi / 180);
        cairo_translate(cr, -CardWidth / 2, -PivotBelow - CardHeight);
        // The card is drawn at its pixel size, so that its lines and letters keep their weight.
        cairo_scale(cr, 1 / scale, 1 / scale);
        looks::PaintSprite(cr, card.sprite, CardWidth * scale, CardHeight * scale);
        cairo_restore(cr);
    }
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "make_icon: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    if (argc != 3 || !platform::TryParseInt(argv[2], size) || size < 16 || size > 4096)
        return Fail("usage: make_icon OUTPUT.png|OUTPUT.svg SIZE (16 to 4096)");
    const std::string path = argv[1];
    const bool svg = EndsWith(path, ".svg");
    if (!svg && !EndsWith(path, ".png"))
        return Fail("the output must end in .png or .svg: " + path);

    cairo_surface_t* surface = svg ? cairo_svg_surface_create(path.c_str(), size, size)
                                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    if (svg) cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    DrawIcon(cr, size);
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS && !svg)
        status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        return Fail("cannot write " + path + ": " + cairo_status_to_string(status));
    return 0;
}
