// SPDX-License-Identifier: GPL-3.0-or-later
// The looks' one table of picture names and their painters, and the drawing of pictures and
// texts into bitmaps and cairo targets.
#include "looks/looks.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "looks/drawing.h"
#include "looks/graph_spec.h"
#include "looks/history_graph.h"

namespace looks {
namespace {

using detail::Rgb;

// Draws a picture into the box (0, 0, w, h).
using Painter = std::function<void(cairo_t*, double w, double h)>;
struct NamedPainter {
    std::string name;
    Painter paint;
};

// Every picture the looks draw, by name. The colours come from the palette (looks/palette.h).
const std::vector<NamedPainter>& Painters() {
    static const std::vector<NamedPainter> painters = [] {
        using namespace detail;
        std::vector<NamedPainter> t;
        for (const FaceLook& f : Faces())
            t.push_back({f.name, [f](cairo_t* cr, double w, double h) {
                             CardFace(cr, w, h, f.suit, f.rank, f.fourColours);
                         }});
        for (const BackLook& back : kBacks)
            t.push_back({back.name, [base = back.base](cairo_t* cr, double w, double h) {
                             CardBack(cr, w, h, base);
                         }});
        for (const TableLook& table : kTables)
            t.push_back({table.name, [table](cairo_t* cr, double w, double h) {
                             Board(cr, w, h, table.centre, table.edge);
                         }});
        t.push_back({"Bottom1", Placeholder});
        t.push_back({"Bottom1Outline", PlaceholderOutline});
        t.push_back({"Highlight", Highlight});
        t.push_back({"FocusRing", FocusRing});
        t.push_back({"panel", Panel});
        t.push_back({"button", [](cairo_t* cr, double w, double h) {
                         Button(cr, w, h, kTables[0].button);
                     }});
        for (const TableLook& table : kTables)
            t.push_back({std::string("button:") + table.name,
                         [shade = table.button](cairo_t* cr, double w, double h) {
                             Button(cr, w, h, shade);
                         }});
        t.push_back({"choice", [](cairo_t* cr, double w, double h) { Choice(cr, w, h, false); }});
        t.push_back(
            {"choice:selected", [](cairo_t* cr, double w, double h) { Choice(cr, w, h, true); }});
        t.push_back({"toggle:on", [](cairo_t* cr, double w, double h) { CheckBox(cr, w, h, true); }});
        t.push_back(
            {"toggle:off", [](cairo_t* cr, double w, double h) { CheckBox(cr, w, h, false); }});
        t.push_back({"resultsband", ResultsBand});
        t.push_back({"veil", Veil});
        t.push_back({"cup", Cup});
        t.push_back({"soundon", [](cairo_t* cr, double w, double h) { Speaker(cr, w, h, true); }});
        t.push_back({"soundoff", [](cairo_t* cr, double w, double h) { Speaker(cr, w, h, false); }});
        t.push_back({"banner", BannerArea});
        return t;
    }();
    return painters;
}

const Painter* FindPainter(const std::string& name) {
    static const std::unordered_map<std::string, const Painter*> byName = [] {
        std::unordered_map<std::string, const Painter*> map;
        for (const NamedPainter& p : Painters()) map.emplace(p.name, &p.paint);
        return map;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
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

std::vector<std::string> SpriteNames() {
    std::vector<std::string> names;
    for (const NamedPainter& p : Painters()) names.push_back(p.name);
    return names;
}

// The painter of a listed name, or the history's graph that the name describes; null when
// the name is neither.
static Painter PainterFor(const std::string& name) {
    if (IsGraphSprite(name))
        return [name](cairo_t* cr, double w, double h) { PaintGraph(cr, name, w, h); };
    const Painter* listed = FindPainter(name);
    return listed ? *listed : Painter{};
}

bool DrawSprite(const std::string& name, int width, int height, Bitmap& out) {
    const Painter paint = PainterFor(name);
    if (!paint || (IsGraphSprite(name) && !GraphDrawable(name, width, height))) return false;
    width = std::max(width, 1);
    height = std::max(height, 1);
    Bitmap drawn;
    cairo_surface_t* surface = SurfaceOn(drawn, width, height);
    cairo_t* cr = cairo_create(surface);
    paint(cr, width, height);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    out = std::move(drawn);
    return true;
}

bool PaintSprite(cairo_t* cr, const std::string& name, double width, double height) {
    const Painter paint = PainterFor(name);
    if (!paint || (IsGraphSprite(name) && !GraphDrawable(name, width, height))) return false;
    cairo_save(cr);
    paint(cr, width, height);
    cairo_restore(cr);
    return true;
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
