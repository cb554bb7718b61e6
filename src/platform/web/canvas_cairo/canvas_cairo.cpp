// SPDX-License-Identifier: GPL-3.0-or-later
// The C side of the canvas stand-in: small records for surfaces, contexts, patterns and text
// layouts, each naming its counterpart in web/canvas_cairo.js, to which every call goes.
#include <emscripten.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Carries out cairo and Pango calls by keeping small C++ records and passing the drawing work, by
// integer id, to Module.canvasCairo in JavaScript. A surface is created first, a context is made
// on its id, and paths, sources and transforms then collect on the JavaScript side until a fill,
// stroke, paint or text call uses them. Pixels cross back into C++ memory when a surface is
// flushed, or finished if it was made on the caller's data. Nothing is reference counted: records
// point at each other with plain pointers, so a surface must outlive the contexts and sources that
// use it.
struct _cairo_surface {
    int id = 0;  // the canvas in canvas_cairo.js
    cairo_format_t format = CAIRO_FORMAT_ARGB32;
    int width = 0, height = 0;
    unsigned char* data = nullptr;  // premultiplied ARGB rows of `width * 4` bytes
    bool ownsData = false;
    bool forData = false;  // made on the caller's pixels: they are filled when it is finished
    bool finished = false;
};

// The target and the source are borrowed from the caller; the context owns and deletes just
// surfaceSource.
struct _cairo {
    int id = 0;  // the 2D context's state in canvas_cairo.js
    cairo_surface_t* target = nullptr;
    cairo_pattern_t* source = nullptr;  // the last pattern set, for cairo_get_source
    // Describes the surface last given to cairo_set_source_surface, so that cairo_get_source has a
    // pattern to return without the caller having to free one.
    cairo_pattern_t* surfaceSource = nullptr;
};

// The two fields decide how cairo_set_source treats the pattern: a non-null surface wins,
// otherwise the id is used as a gradient.
struct _cairo_pattern {
    int id = 0;  // a gradient in canvas_cairo.js, or 0 for a surface pattern
    cairo_surface_t* surface = nullptr;
};

struct _PangoFontDescription {
    std::string family = "DejaVu Sans";
    int weight = PANGO_WEIGHT_NORMAL;
    // Real pixels, already divided by PANGO_SCALE.
    double pixels = 12;
};

// Holds its own copies of font and text and nothing measured: extents are worked out anew at each
// request, so the setters have no cached result to invalidate.
struct _PangoLayout {
    _PangoFontDescription font;
    std::string text;
    double width = -1;  // pixels; below 0: no wrapping
    int align = PANGO_ALIGN_LEFT;
};

extern "C" {

// EM_JS defines a C function whose body is JavaScript. Module.canvasCairo must exist before the
// first of these runs, and pointers arrive there as plain numbers, byte addresses in the
// WebAssembly heap.
EM_JS(int, cc_new_surface, (int width, int height),
      { return Module.canvasCairo.newSurface(width, height); });
EM_JS(void, cc_free_surface, (int id), { Module.canvasCairo.freeSurface(id); });
EM_JS(void, cc_read_pixels, (int id, unsigned char* data, int opaque),
      { Module.canvasCairo.readPixels(id, data, opaque); });
EM_JS(void, cc_write_pixels, (int id, const unsigned char* data),
      { Module.canvasCairo.writePixels(id, data); });
EM_JS(int, cc_new_context, (int surface), { return Module.canvasCairo.newContext(surface); });
EM_JS(void, cc_free_context, (int id), { Module.canvasCairo.freeContext(id); });
// The cc_call functions look up the method by its name in op at run time, so a misspelt name
// compiles and fails only when the call is made. The digit is the count of numbers passed on;
// callers with fewer fill up with zeros.
EM_JS(void, cc_call0, (int id, const char* op), { Module.canvasCairo[UTF8ToString(op)](id); });
EM_JS(void, cc_call2, (int id, const char* op, double a, double b),
      { Module.canvasCairo[UTF8ToString(op)](id, a, b); });
EM_JS(void, cc_call4, (int id, const char* op, double a, double b, double c, double d),
      { Module.canvasCairo[UTF8ToString(op)](id, a, b, c, d); });
EM_JS(void, cc_call6,
      (int id, const char* op, double a, double b, double c, double d, double e, double f),
      { Module.canvasCairo[UTF8ToString(op)](id, a, b, c, d, e, f); });
EM_JS(int, cc_clipped, (int id), { return Module.canvasCairo.clipped(id) ? 1 : 0; });
// out must have room for six doubles, in the field order of cairo_matrix_t.
EM_JS(void, cc_matrix, (int id, double* out), { Module.canvasCairo.matrix(id, out); });
EM_JS(void, cc_source_pattern, (int id, int pattern),
      { Module.canvasCairo.sourcePattern(id, pattern); });
EM_JS(void, cc_source_surface, (int id, int surface, double x, double y),
      { Module.canvasCairo.sourceSurface(id, surface, x, y); });
EM_JS(int, cc_new_gradient,
      (int radial, double a, double b, double c, double d, double e, double f),
      { return Module.canvasCairo.newGradient(radial, a, b, c, d, e, f); });
EM_JS(void, cc_gradient_stop, (int id, double offset, double r, double g, double b, double a),
      { Module.canvasCairo.gradientStop(id, offset, r, g, b, a); });
EM_JS(void, cc_free_gradient, (int id), { Module.canvasCairo.freeGradient(id); });
// HEAPF64 is indexed in doubles, so the byte address is divided by 8: dashes at address 4096 with
// count 2 covers elements 512 and 513. Array.from copies them, so the JavaScript side holds no
// view into memory the caller may reuse.
EM_JS(void, cc_dash, (int id, const double* dashes, int count, double offset), {
    Module.canvasCairo.dash(id, Array.from(HEAPF64.subarray(dashes >> 3, (dashes >> 3) + count)),
                            offset);
});
EM_JS(void, cc_layout_extents,
      (const char* text, const char* family, int bold, double px, double width, int align,
       int* out),
      {
          Module.canvasCairo.layoutExtents(UTF8ToString(text), UTF8ToString(family), bold, px,
                                           width, align, out);
      });
EM_JS(void, cc_show_layout,
      (int id, const char* text, const char* family, int bold, double px, double width, int align,
       int asPath),
      {
          Module.canvasCairo.showLayout(id, UTF8ToString(text), UTF8ToString(family), bold, px,
                                        width, align, asPath);
      });

// --- surfaces ---------------------------------------------------------------------------

cairo_surface_t* cairo_image_surface_create(cairo_format_t format, int width, int height) {
    // data stays null here, as drawing needs only the canvas; cairo_surface_flush allocates the
    // memory when pixels are first wanted.
    auto* s = new _cairo_surface;
    s->format = format;
    s->width = width;
    s->height = height;
    s->id = cc_new_surface(width, height);
    return s;
}

cairo_surface_t* cairo_image_surface_create_for_data(unsigned char* data, cairo_format_t format,
                                                     int width, int height,
                                                     int /*stride: always 4 * width here*/) {
    // The pixels stay the caller's, so ownsData remains false. They are copied to the canvas at
    // the start because finishing writes the whole canvas back over them, and would otherwise lose
    // what they held.
    cairo_surface_t* s = cairo_image_surface_create(format, width, height);
    s->data = data;
    s->forData = true;
    if (data) cc_write_pixels(s->id, data);  // what the caller's pixels already hold
    return s;
}

void cairo_surface_finish(cairo_surface_t* s) {
    // The finished flag makes the copy happen once. A caller may therefore finish the surface,
    // release its pixels and destroy the surface later without the memory being written again.
    if (!s || s->finished) return;
    if (s->forData && s->data) cc_read_pixels(s->id, s->data, s->format == CAIRO_FORMAT_RGB24);
    s->finished = true;
}

void cairo_surface_destroy(cairo_surface_t* s) {
    if (!s) return;
    // Finishing has to come before the canvas is freed, since it reads from it. Unless the surface
    // was finished earlier, the caller's pixels must still be valid here.
    cairo_surface_finish(s);
    cc_free_surface(s->id);
    // Set only for memory that cairo_surface_flush allocated with malloc, hence free and not
    // delete.
    if (s->ownsData) std::free(s->data);
    delete s;
}

void cairo_surface_flush(cairo_surface_t* s) {
    if (!s) return;
    // Only the first flush allocates; later ones refill the same block, so a pointer from
    // cairo_image_surface_get_data stays valid until the surface is destroyed. A 100 by 50 surface
    // takes 20,000 bytes.
    if (!s->data) {
        // Not cleared: the canvas's pixels are read into every byte at once (a full-screen
        // picture at a phone's density is 12 MB).
        s->data =
            static_cast<unsigned char*>(std::malloc(static_cast<size_t>(s->width) * s->height * 4));
        s->ownsData = true;
    }
    // If the allocation failed, data is still null and the read is skipped. RGB24 passes 1 as the
    // opaque argument.
    if (s->data) cc_read_pixels(s->id, s->data, s->format == CAIRO_FORMAT_RGB24);
}

void cairo_surface_mark_dirty(cairo_surface_t* s) {
    // Writes the whole surface, not a changed part. Without data there is nothing to copy, so a
    // surface from cairo_image_surface_create must be flushed before its pixels are edited.
    if (s && s->data) cc_write_pixels(s->id, s->data);
}

cairo_surface_type_t cairo_surface_get_type(cairo_surface_t*) {
    return CAIRO_SURFACE_TYPE_IMAGE;
}

void cairo_surface_get_device_offset(cairo_surface_t*, double* x, double* y) {
    if (x) *x = 0;
    if (y) *y = 0;
}

unsigned char* cairo_image_surface_get_data(cairo_surface_t* s) {
    // Null until the first flush, unless the surface was made on the caller's pixels.
    return s ? s->data : nullptr;
}
cairo_format_t cairo_image_surface_get_format(cairo_surface_t* s) {
    return s->format;
}
int cairo_image_surface_get_width(cairo_surface_t* s) {
    return s->width;
}
int cairo_image_surface_get_height(cairo_surface_t* s) {
    return s->height;
}
int cairo_image_surface_get_stride(cairo_surface_t* s) {
    // Both formats use four bytes a pixel and rows have no padding: width 100 gives 400.
    return s->width * 4;
}

int canvas_cairo_surface_id(cairo_surface_t* s) {
    return s ? s->id : 0;
}

// --- contexts ---------------------------------------------------------------------------

cairo_t* cairo_create(cairo_surface_t* target) {
    auto* cr = new _cairo;
    cr->target = target;
    // target must not be null. It is kept as a plain pointer and read again for the clip
    // rectangle, so it has to live as long as the context.
    cr->id = cc_new_context(target->id);
    cr->surfaceSource = new _cairo_pattern;
    return cr;
}

void cairo_destroy(cairo_t* cr) {
    if (!cr) return;
    cc_free_context(cr->id);
    // The target and any pattern set by the caller are left alone, as they belong to the caller.
    delete cr->surfaceSource;
    delete cr;
}

cairo_surface_t* cairo_get_target(cairo_t* cr) {
    return cr->target;
}
cairo_surface_t* cairo_get_group_target(cairo_t* cr) {
    // No groups exist here, so drawing always lands on the target itself.
    return cr->target;
}
void cairo_save(cairo_t* cr) {
    cc_call0(cr->id, "save");
}
void cairo_restore(cairo_t* cr) {
    cc_call0(cr->id, "restore");
}

void cairo_translate(cairo_t* cr, double tx, double ty) {
    cc_call2(cr->id, "translate", tx, ty);
}
void cairo_scale(cairo_t* cr, double sx, double sy) {
    cc_call2(cr->id, "scale", sx, sy);
}
void cairo_rotate(cairo_t* cr, double angle) {
    cc_call2(cr->id, "rotate", angle, 0);
}

void cairo_get_matrix(cairo_t* cr, cairo_matrix_t* m) {
    // Filled in the order xx, yx, xy, yy, x0, y0, which the braces below rely on.
    double v[6];
    cc_matrix(cr->id, v);
    *m = {v[0], v[1], v[2], v[3], v[4], v[5]};
}

void cairo_user_to_device(cairo_t* cr, double* x, double* y) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Both inputs are copied first because x is overwritten before y is computed. With a scale of
    // 2 and an offset of (10, 20), the point (3, 4) becomes (16, 28).
    const double ux = *x, uy = *y;
    *x = m.xx * ux + m.xy * uy + m.x0;
    *y = m.yx * ux + m.yy * uy + m.y0;
}

// --- paths ------------------------------------------------------------------------------

void cairo_new_sub_path(cairo_t* cr) {
    cc_call0(cr->id, "newSubPath");
}
void cairo_move_to(cairo_t* cr, double x, double y) {
    cc_call2(cr->id, "moveTo", x, y);
}
void cairo_line_to(cairo_t* cr, double x, double y) {
    cc_call2(cr->id, "lineTo", x, y);
}
void cairo_curve_to(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3) {
    cc_call6(cr->id, "curveTo", x1, y1, x2, y2, x3, y3);
}
void cairo_arc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2) {
    // The last number is the direction: 0 here, 1 for cairo_arc_negative.
    cc_call6(cr->id, "arc", xc, yc, radius, angle1, angle2, 0);
}
void cairo_arc_negative(cairo_t* cr, double xc, double yc, double radius, double angle1,
                        double angle2) {
    cc_call6(cr->id, "arc", xc, yc, radius, angle1, angle2, 1);
}
void cairo_rectangle(cairo_t* cr, double x, double y, double width, double height) {
    cc_call4(cr->id, "rectangle", x, y, width, height);
}
void cairo_close_path(cairo_t* cr) {
    cc_call0(cr->id, "closePath");
}

// --- sources ----------------------------------------------------------------------------

void cairo_set_source_rgb(cairo_t* cr, double r, double g, double b) {
    cairo_set_source_rgba(cr, r, g, b, 1);
}
void cairo_set_source_rgba(cairo_t* cr, double r, double g, double b, double a) {
    // A plain colour has no pattern record, so the old pointer is dropped and cairo_get_source
    // falls back to surfaceSource.
    cr->source = nullptr;
    cc_call4(cr->id, "sourceRgba", r, g, b, a);
}
void cairo_set_source(cairo_t* cr, cairo_pattern_t* p) {
    // p must not be null, and since only the pointer is kept it must stay alive while
    // cairo_get_source can still return it.
    cr->source = p;
    if (p->surface)
        cc_source_surface(cr->id, p->surface->id, 0, 0);
    else
        cc_source_pattern(cr->id, p->id);
}
void cairo_set_source_surface(cairo_t* cr, cairo_surface_t* surface, double x, double y) {
    // The one record is reused, so a pattern obtained earlier from cairo_get_source now describes
    // this surface.
    cr->surfaceSource->surface = surface;
    cr->source = cr->surfaceSource;
    cc_source_surface(cr->id, surface->id, x, y);
}
cairo_pattern_t* cairo_get_source(cairo_t* cr) {
    // Never null, even after a plain colour, so callers can pass the result straight to the extend
    // and filter setters.
    return cr->source ? cr->source : cr->surfaceSource;
}

cairo_pattern_t* cairo_pattern_create_linear(double x0, double y0, double x1, double y1) {
    auto* p = new _cairo_pattern;
    // newGradient takes six numbers for both kinds; a linear one uses four and leaves the last two
    // zero.
    p->id = cc_new_gradient(0, x0, y0, x1, y1, 0, 0);
    return p;
}
cairo_pattern_t* cairo_pattern_create_radial(double cx0, double cy0, double r0, double cx1,
                                             double cy1, double r1) {
    auto* p = new _cairo_pattern;
    p->id = cc_new_gradient(1, cx0, cy0, r0, cx1, cy1, r1);
    return p;
}
void cairo_pattern_add_color_stop_rgb(cairo_pattern_t* p, double offset, double r, double g,
                                      double b) {
    cc_gradient_stop(p->id, offset, r, g, b, 1);
}
void cairo_pattern_add_color_stop_rgba(cairo_pattern_t* p, double offset, double r, double g,
                                       double b, double a) {
    cc_gradient_stop(p->id, offset, r, g, b, a);
}
// A surface source is drawn with smoothing and never repeated, which is what PAD and
// BILINEAR ask of the one the looks scale up.
void cairo_pattern_set_extend(cairo_pattern_t*, cairo_extend_t) {}
void cairo_pattern_set_filter(cairo_pattern_t*, cairo_filter_t) {}
void cairo_pattern_destroy(cairo_pattern_t* p) {
    if (!p) return;
    // Meant for patterns from the two create functions. One that cairo_get_source took from
    // surfaceSource is deleted by its context and must not be passed here.
    if (p->id) cc_free_gradient(p->id);
    delete p;
}

// --- drawing ----------------------------------------------------------------------------

void cairo_set_line_width(cairo_t* cr, double width) {
    cc_call2(cr->id, "lineWidth", width, 0);
}
void cairo_set_line_cap(cairo_t* cr, cairo_line_cap_t cap) {
    // The enum crosses as its number (butt 0, round 1, square 2), so the JavaScript side depends
    // on the order in cairo.h. Line joins work the same way.
    cc_call2(cr->id, "lineCap", cap, 0);
}
void cairo_set_line_join(cairo_t* cr, cairo_line_join_t join) {
    cc_call2(cr->id, "lineJoin", join, 0);
}
void cairo_set_dash(cairo_t* cr, const double* dashes, int count, double offset) {
    cc_dash(cr->id, dashes, count, offset);
}
void cairo_fill(cairo_t* cr) {
    // The first number says whether the path is kept: 0 here, 1 in the preserve form. Stroke
    // follows the same pattern.
    cc_call2(cr->id, "fill", 0, 0);
}
void cairo_fill_preserve(cairo_t* cr) {
    cc_call2(cr->id, "fill", 1, 0);
}
void cairo_stroke(cairo_t* cr) {
    cc_call2(cr->id, "stroke", 0, 0);
}
void cairo_stroke_preserve(cairo_t* cr) {
    cc_call2(cr->id, "stroke", 1, 0);
}
void cairo_paint(cairo_t* cr) {
    cc_call0(cr->id, "paint");
}
void cairo_clip(cairo_t* cr) {
    cc_call0(cr->id, "clip");
}

// The clip as the looks ask for it: whole, or not a list of rectangles at all.
cairo_rectangle_list_t* cairo_copy_clip_rectangle_list(cairo_t* cr) {
    const bool clipped = cc_clipped(cr->id) != 0;
    auto* list = new cairo_rectangle_list_t;
    // Allocated in both cases, so cairo_rectangle_list_destroy can release the list without
    // looking at its status.
    list->rectangles = new cairo_rectangle_t[1];
    if (clipped) {
        list->status = CAIRO_STATUS_NO_MEMORY;  // "not representable": the looks take the other way
        list->num_rectangles = 0;
    } else {
        list->status = CAIRO_STATUS_SUCCESS;
        list->num_rectangles = 1;
        // An unclipped 300 by 200 target gives the single rectangle (0, 0, 300, 200).
        list->rectangles[0] = {0, 0, static_cast<double>(cr->target->width),
                               static_cast<double>(cr->target->height)};
    }
    return list;
}

void cairo_rectangle_list_destroy(cairo_rectangle_list_t* list) {
    if (!list) return;
    delete[] list->rectangles;
    delete list;
}

// --- text ------------------------------------------------------------------------------

PangoFontDescription* pango_font_description_new(void) {
    return new _PangoFontDescription;
}
void pango_font_description_free(PangoFontDescription* font) {
    delete font;
}
void pango_font_description_set_family(PangoFontDescription* font, const char* family) {
    font->family = family;
}
void pango_font_description_set_weight(PangoFontDescription* font, PangoWeight weight) {
    font->weight = weight;
}
void pango_font_description_set_absolute_size(PangoFontDescription* font, double size) {
    // Pango sizes come in units of 1/1024 pixel: 12288 gives 12 pixels.
    font->pixels = size / PANGO_SCALE;
}

PangoLayout* pango_cairo_create_layout(cairo_t*) {
    return new _PangoLayout;
}
void pango_layout_set_font_description(PangoLayout* layout, const PangoFontDescription* font) {
    // A copy, so the caller may free or change the description straight afterwards.
    layout->font = *font;
}
void pango_layout_set_text(PangoLayout* layout, const char* text, int length) {
    // A negative length means text ends at its null character; otherwise length counts bytes, not
    // characters, which matters for UTF-8 beyond ASCII.
    layout->text = length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
}
void pango_layout_set_width(PangoLayout* layout, int width) {
    // Divided as a double to keep fractions: 1536 becomes 1.5 pixels. Any negative width becomes
    // -1, meaning no wrapping.
    layout->width = width < 0 ? -1 : static_cast<double>(width) / PANGO_SCALE;
}
void pango_layout_set_wrap(PangoLayout*, PangoWrapMode) {}  // always at words, as the looks ask
void pango_layout_set_alignment(PangoLayout* layout, PangoAlignment alignment) {
    layout->align = alignment;
}

void pango_layout_get_pixel_extents(PangoLayout* layout, PangoRectangle* ink,
                                    PangoRectangle* logical) {
    // Four numbers for the ink rectangle, then four for the logical one, each as x, y, width,
    // height. The weight is reduced to bold or not: 600 counts as normal, 700 and above as bold.
    int v[8] = {0};
    cc_layout_extents(layout->text.c_str(), layout->font.family.c_str(),
                      layout->font.weight >= PANGO_WEIGHT_BOLD, layout->font.pixels, layout->width,
                      layout->align, v);
    if (ink) *ink = {v[0], v[1], v[2], v[3]};
    if (logical) *logical = {v[4], v[5], v[6], v[7]};
}

void pango_layout_get_pixel_size(PangoLayout* layout, int* width, int* height) {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    if (width) *width = logical.width;
    if (height) *height = logical.height;
}

// Shares cc_show_layout with pango_cairo_layout_path; the final argument is 0 to draw the text and
// 1 to use it as a path.
void pango_cairo_show_layout(cairo_t* cr, PangoLayout* layout) {
    cc_show_layout(cr->id, layout->text.c_str(), layout->font.family.c_str(),
                   layout->font.weight >= PANGO_WEIGHT_BOLD, layout->font.pixels, layout->width,
                   layout->align, 0);
}

void pango_cairo_layout_path(cairo_t* cr, PangoLayout* layout) {
    cc_show_layout(cr->id, layout->text.c_str(), layout->font.family.c_str(),
                   layout->font.weight >= PANGO_WEIGHT_BOLD, layout->font.pixels, layout->width,
                   layout->align, 1);
}

int pango_layout_get_line_count(PangoLayout* layout) {
    // Starts at 1, so empty text has one line and "a\nb" has two. Only newline characters count,
    // not breaks made by wrapping. The result is never 0, which pango_layout_get_baseline needs
    // for its division.
    int lines = 1;
    for (char c : layout->text)
        if (c == '\n') ++lines;
    return lines;
}

void pango_layout_get_extents(PangoLayout* layout, PangoRectangle* ink, PangoRectangle* logical) {
    PangoRectangle i, l;
    // Measured into local rectangles because either output may be null; the results are whole
    // pixels scaled back to Pango units.
    pango_layout_get_pixel_extents(layout, &i, &l);
    if (ink)
        *ink = {i.x * PANGO_SCALE, i.y * PANGO_SCALE, i.width * PANGO_SCALE,
                i.height * PANGO_SCALE};
    if (logical)
        *logical = {l.x * PANGO_SCALE, l.y * PANGO_SCALE, l.width * PANGO_SCALE,
                    l.height * PANGO_SCALE};
}

int pango_layout_get_baseline(PangoLayout* layout) {
    // DejaVu's ascent is 0.928 of its 1.164 em line; only the glyph cache asks, which is off here.
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    const int lines = pango_layout_get_line_count(layout);
    // The height of one line, by integer division, times the ascent's share of it. A height of 28
    // over 2 lines gives 14, then about 11.16 pixels, returned as 11429 Pango units.
    return static_cast<int>(logical.height / lines * (0.928 / 1.164) * PANGO_SCALE);
}

// An iterator with nothing in it: its run is null, its extents are zero and there is no next run,
// so a loop over runs ends after its first pass.
struct _PangoLayoutIter {};
PangoLayoutIter* pango_layout_get_iter(PangoLayout*) {
    return new _PangoLayoutIter;
}
PangoLayoutRun* pango_layout_iter_get_run_readonly(PangoLayoutIter*) {
    return nullptr;
}
void pango_layout_iter_get_run_extents(PangoLayoutIter*, PangoRectangle* ink,
                                       PangoRectangle* logical) {
    if (ink) *ink = {0, 0, 0, 0};
    if (logical) *logical = {0, 0, 0, 0};
}
int pango_layout_iter_next_run(PangoLayoutIter*) {
    return 0;
}
void pango_layout_iter_free(PangoLayoutIter* iter) {
    delete iter;
}

void g_object_unref(void* object) {
    // Deletes at once, since there is no count to lower. The cast is unchecked, so only layouts
    // from pango_cairo_create_layout may be passed.
    delete static_cast<PangoLayout*>(object);
}

}  // extern "C"
