// SPDX-License-Identifier: GPL-3.0-or-later
// The looks' one table of picture names and their painters, and the drawing of pictures and
// texts into bitmaps and cairo targets.
#include "looks/looks.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "looks/drawing.h"
#include "looks/graph_name.h"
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
        t.push_back({"button",
                     [](cairo_t* cr, double w, double h) { Button(cr, w, h, kTables[0].button); }});
        for (const TableLook& table : kTables)
            t.push_back({std::string("button:") + table.name,
                         [shade = table.button](cairo_t* cr, double w, double h) {
                             Button(cr, w, h, shade);
                         }});
        t.push_back({"choice", [](cairo_t* cr, double w, double h) { Choice(cr, w, h, false); }});
        t.push_back(
            {"choice:selected", [](cairo_t* cr, double w, double h) { Choice(cr, w, h, true); }});
        t.push_back(
            {"toggle:on", [](cairo_t* cr, double w, double h) { CheckBox(cr, w, h, true); }});
        t.push_back(
            {"toggle:off", [](cairo_t* cr, double w, double h) { CheckBox(cr, w, h, false); }});
        t.push_back({"resultsband", ResultsBand});
        t.push_back({"veil", Veil});
        t.push_back({"cup", Cup});
        t.push_back({"soundon", [](cairo_t* cr, double w, double h) { Speaker(cr, w, h, true); }});
        t.push_back(
            {"soundoff", [](cairo_t* cr, double w, double h) { Speaker(cr, w, h, false); }});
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

bool OpaqueSprite(const std::string& name) {
    for (const detail::TableLook& table : detail::kTables)  // see Board
        if (name == table.name) return true;
    return false;
}

bool DrawSpriteInto(const std::string& name, int width, int height, std::uint32_t* pixels,
                    int pitch) {
    const Painter paint = PainterFor(name);
    if (!paint || width < 1 || height < 1 || !pixels ||
        pitch != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) ||
        (IsGraphSprite(name) && !GraphDrawable(name, width, height)))
        return false;
    // Cleared first, as DrawSprite draws on a cleared picture.
    std::memset(pixels, 0, static_cast<size_t>(pitch) * static_cast<size_t>(height));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, pitch);
    cairo_t* cr = cairo_create(surface);
    paint(cr, width, height);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return true;
}

bool DrawSpritePart(const std::string& name, int width, int height, int x, int y, int partW,
                    int partH, std::uint32_t* pixels, int pitch) {
    if (!pixels || partW < 1 || partH < 1 || x < 0 || y < 0 || x + partW > width ||
        y + partH > height || pitch != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, partW))
        return false;
    for (const detail::TableLook& table : detail::kTables) {
        if (name != table.name) continue;
        detail::BoardPart(pixels, pitch, x, y, partW, partH, width, height, table.centre,
                          table.edge);
        return true;
    }
    if (name != "panel") return false;
    // The whole panel drawn onto the part alone: cairo leaves out what falls outside it, and a
    // shift by whole pixels puts every edge and shade exactly where the whole picture has it.
    std::memset(pixels, 0, static_cast<size_t>(pitch) * static_cast<size_t>(partH));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, partW, partH, pitch);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -x, -y);
    detail::Panel(cr, width, height);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return true;
}

bool RowUniformInside(const std::string& name, int width, int height, PixelBox& inside) {
    if (name != "panel") return false;
    const detail::PanelBox box = detail::PanelInside(width, height);
    if (box.x1 - box.x0 < 2 || box.y1 - box.y0 < 1) return false;
    inside = {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    return true;
}

bool UniformSprite(const std::string& name) {
    return name == "veil";  // one paint of one colour, see Veil
}

namespace {

// A layout of the text in the style's font, box and alignment; the caller unrefs it.
PangoLayout* TextLayout(cairo_t* cr, const std::string& text, const TextStyle& style, bool boxed) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "DejaVu Sans");
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, style.pixelSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (boxed) {
        pango_layout_set_width(layout, std::max(style.boxWidth, 1) * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_alignment(layout, style.align == Align::Left    ? PANGO_ALIGN_LEFT
                                           : style.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_CENTER);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// The top of the text's lines in its box: vertically centred.
double TextTop(PangoLayout* layout, const TextStyle& style) {
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    return (std::max(style.boxHeight, 1) - logical.height) / 2.0;
}

// Draws the layout with its top left at x, y: light text gets a soft dark rim first, so that
// it reads on light panels as on the felt.
void PaintLayout(cairo_t* cr, PangoLayout* layout, double x, double y, const TextStyle& style) {
    if (0.3 * style.r + 0.59 * style.g + 0.11 * style.b > 0.75) {
        cairo_move_to(cr, x, y);
        pango_cairo_layout_path(cr, layout);
        cairo_set_source_rgba(cr, 0.25, 0.18, 0.05, 0.55 * style.a);
        cairo_set_line_width(cr, std::max(1.5, style.pixelSize / 9));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_set_source_rgba(cr, style.r, style.g, style.b, style.a);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
}

// Texts put together from glyph pictures: digits and colons, as a clock shows them.
constexpr const char* kGlyphTextCharacters = "0123456789:";
constexpr size_t kLongestGlyphText = 16;
constexpr size_t kMostGlyphPictures = 600;  // then the pictures are all dropped and drawn anew

// What the glyph pictures of a style need: for a text of the same length, with its colons at
// the same places (the digits all have one width), where each glyph's origin falls.
struct GlyphPlaces {
    bool usable = false;
    double top = 0;                 // the top of the line, as DrawText puts it
    std::vector<int> originX;       // of each character, in pango units from the box's left
    int baseline = 0;               // pango units from the top of the line
    int pad = 0;                    // pixels of room on either side of a glyph's picture
    std::vector<int> pictureWidth;  // pixels, by character
};

// One glyph drawn at a phase: the pixels of the box's full height around it.
struct GlyphPicture {
    bool usable = false;  // its ink stays inside the picture
    int left = 0;         // the picture's left edge, in pixels from the glyph's pixel column
    Bitmap bitmap;
};

struct GlyphCache {
    std::map<std::string, GlyphPlaces> places;     // by style and template text
    std::map<std::string, bool> noKerning;         // by style: the characters keep their widths
    std::map<std::string, GlyphPicture> pictures;  // by style, character and phase
};
GlyphCache& Glyphs() {
    static GlyphCache cache;
    return cache;
}

std::string StyleKey(const TextStyle& s) {
    char key[200];
    std::snprintf(key, sizeof key, "%.17g|%d|%.17g,%.17g,%.17g,%.17g|%dx%d|%d", s.pixelSize,
                  s.bold ? 1 : 0, s.r, s.g, s.b, s.a, s.boxWidth, s.boxHeight,
                  static_cast<int>(s.align));
    return key;
}

// The x of each character's glyph origin in the layout (pango units), empty when the layout
// is not one line of one glyph a character.
std::vector<int> OriginsOf(PangoLayout* layout, size_t characters) {
    std::vector<int> origins(characters, -1);
    if (pango_layout_get_line_count(layout) != 1) return {};
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    size_t glyphs = 0;
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        int x = logical.x;
        for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
            const PangoGlyphInfo& info = run->glyphs->glyphs[g];
            const size_t index =
                static_cast<size_t>(run->item->offset + run->glyphs->log_clusters[g]);
            if (index < characters && info.geometry.y_offset == 0)
                origins[index] = x + info.geometry.x_offset;
            x += info.geometry.width;
            ++glyphs;
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    if (glyphs != characters) return {};
    for (int o : origins)
        if (o < 0) return {};
    return origins;
}

// True when, in the style's font, no pair of the characters is kerned or joined: every
// character keeps the same width next to any other.
bool KeepsWidths(cairo_t* cr, const TextStyle& style) {
    const std::string chars = kGlyphTextCharacters;
    std::string pairs;
    for (char a : chars)
        for (char b : chars) pairs += std::string{a, b};
    PangoLayout* layout = TextLayout(cr, pairs, style, false);
    const std::vector<int> origins = OriginsOf(layout, pairs.size());
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    if (origins.empty()) return false;
    std::map<char, int> width;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const int w = (i + 1 < pairs.size() ? origins[i + 1] : logical.width) - origins[i];
        auto [it, first] = width.emplace(pairs[i], w);
        if (!first && it->second != w) return false;
    }
    for (char d = '1'; d <= '9'; ++d)
        if (width[d] != width['0']) return false;
    return true;
}

const GlyphPlaces& PlacesOf(cairo_t* cr, const std::string& styleKey, const std::string& pattern,
                            const TextStyle& style) {
    GlyphCache& cache = Glyphs();
    auto found = cache.places.find(styleKey + "|" + pattern);
    if (found != cache.places.end()) return found->second;
    GlyphPlaces& places = cache.places[styleKey + "|" + pattern];
    auto kerning = cache.noKerning.find(styleKey);
    if (kerning == cache.noKerning.end())
        kerning = cache.noKerning.emplace(styleKey, KeepsWidths(cr, style)).first;
    if (!kerning->second) return places;
    PangoLayout* layout = TextLayout(cr, pattern, style, true);
    places.originX = OriginsOf(layout, pattern.size());
    places.top = TextTop(layout, style);
    places.baseline = pango_layout_get_baseline(layout);
    g_object_unref(layout);
    if (places.originX.empty()) return places;
    places.pad =
        static_cast<int>(std::ceil(style.pixelSize * 0.5 + std::max(1.5, style.pixelSize / 9)));
    places.usable = true;
    return places;
}

// The glyph of c with its origin at (column + phase / PANGO_SCALE, the line's baseline), drawn
// as the whole text would draw it.
const GlyphPicture& PictureOf(const std::string& styleKey, char c, int phase,
                              const GlyphPlaces& places, const TextStyle& style) {
    GlyphCache& cache = Glyphs();
    const std::string key = styleKey + "|" + c + "|" + std::to_string(phase);
    auto found = cache.pictures.find(key);
    if (found != cache.pictures.end()) return found->second;
    if (cache.pictures.size() >= kMostGlyphPictures) cache.pictures.clear();
    GlyphPicture& picture = cache.pictures[key];
    const int h = std::max(style.boxHeight, 1);
    const int w = static_cast<int>(std::ceil(style.pixelSize)) + 2 * places.pad;
    picture.left = -places.pad;
    cairo_surface_t* surface = SurfaceOn(picture.bitmap, w, h);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = TextLayout(cr, std::string(1, c), style, false);
    const bool sameBaseline = pango_layout_get_baseline(layout) == places.baseline;
    PaintLayout(cr, layout, places.pad + static_cast<double>(phase) / PANGO_SCALE, places.top,
                style);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    // Ink on the picture's left or right edge may have been cut off.
    bool edgesClear = true;
    for (int y = 0; y < h && edgesClear; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        edgesClear = picture.bitmap.pixels[row] == 0 &&
                     picture.bitmap.pixels[row + static_cast<size_t>(w) - 1] == 0;
    }
    picture.usable = sameBaseline && edgesClear;
    return picture;
}

// The text put together from glyph pictures into out; false (out undefined) where that would
// not give the pixels of laying it out: a character of another kind, a font that kerns them,
// or two glyphs whose pixels meet (where the whole text's rim and antialiasing would join
// them). Each second of the clock costs a few lookups and copies instead of a layout and a
// stroke of the text's outline.
bool DrawFromGlyphs(const std::string& text, const TextStyle& style, Bitmap& out) {
    if (text.empty() || text.size() > kLongestGlyphText ||
        text.find_first_not_of(kGlyphTextCharacters) != std::string::npos)
        return false;
    std::string pattern = text;
    for (char& c : pattern)
        if (c != ':') c = '0';
    const std::string styleKey = StyleKey(style);
    const int w = std::max(style.boxWidth, 1), h = std::max(style.boxHeight, 1);
    const GlyphPlaces* places = nullptr;
    {
        auto found = Glyphs().places.find(styleKey + "|" + pattern);
        if (found != Glyphs().places.end()) places = &found->second;
    }
    if (!places) {
        // Laid out once per style and pattern, on a scratch surface.
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(scratch);
        places = &PlacesOf(cr, styleKey, pattern, style);
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
    }
    if (!places->usable) return false;
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const int origin = places->originX[i];
        const int column =
            origin >= 0 ? origin / PANGO_SCALE : -((-origin + PANGO_SCALE - 1) / PANGO_SCALE);
        const GlyphPicture& picture =
            PictureOf(styleKey, text[i], origin - column * PANGO_SCALE, *places, style);
        if (!picture.usable) return false;
        const int x0 = column + picture.left, pw = picture.bitmap.width;
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* from =
                picture.bitmap.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(pw);
            std::uint32_t* to = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = std::max(0, -x0); x < pw && x0 + x < w; ++x) {
                if (!from[x]) continue;
                if (to[x0 + x]) return false;  // two glyphs meet in this pixel
                to[x0 + x] = from[x];
            }
        }
    }
    return true;
}

}  // namespace

Bitmap DrawTextLaidOut(const std::string& text, const TextStyle& style) {
    const int w = std::max(style.boxWidth, 1), h = std::max(style.boxHeight, 1);
    Bitmap out;
    cairo_surface_t* surface = SurfaceOn(out, w, h);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = TextLayout(cr, text, style, true);
    PaintLayout(cr, layout, 0, TextTop(layout, style), style);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return out;
}

TextBox LaidOutTextBox(const std::string& text, const TextStyle& style) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = TextLayout(cr, text, style, true);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    const TextBox box{static_cast<double>(logical.x), TextTop(layout, style) + logical.y,
                      static_cast<double>(logical.width), static_cast<double>(logical.height)};
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return box;
}

void PaintText(cairo_t* cr, const std::string& text, const TextStyle& style) {
    cairo_save(cr);
    PangoLayout* layout = TextLayout(cr, text, style, true);
    PaintLayout(cr, layout, 0, TextTop(layout, style), style);
    g_object_unref(layout);
    cairo_restore(cr);
}

Bitmap DrawText(const std::string& text, const TextStyle& style) {
    Bitmap out;
    if (DrawFromGlyphs(text, style, out)) return out;
    return DrawTextLaidOut(text, style);
}

size_t CachedGlyphs() {
    return Glyphs().pictures.size();
}

}  // namespace looks
