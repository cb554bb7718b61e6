// SPDX-License-Identifier: GPL-3.0-or-later
// platform/web/canvas_cairo: text layout for the looks code, measured and drawn by the
// browser's canvas in the page's fonts: a layout of one font, wrapped at words to a width,
// aligned left, centred or right, with its ink and logical extents in pixels.
#pragma once

#include <cairo.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PANGO_SCALE 1024

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct {
    int x, y, width, height;
} PangoRectangle;
typedef enum { PANGO_WEIGHT_NORMAL = 400, PANGO_WEIGHT_BOLD = 700 } PangoWeight;
typedef enum { PANGO_WRAP_WORD, PANGO_WRAP_CHAR, PANGO_WRAP_WORD_CHAR } PangoWrapMode;
typedef enum { PANGO_ALIGN_LEFT, PANGO_ALIGN_CENTER, PANGO_ALIGN_RIGHT } PangoAlignment;

// Glyph runs: the canvas lays out lines, not glyphs, so a layout here has no runs; the looks'
// glyph cache (which needs them) is then not used, and texts are laid out whole.
typedef struct {
    int width, x_offset, y_offset;
} PangoGlyphGeometry;
typedef struct {
    unsigned glyph;
    PangoGlyphGeometry geometry;
    unsigned attr;
} PangoGlyphInfo;
typedef struct {
    int num_glyphs;
    PangoGlyphInfo* glyphs;
    int* log_clusters;
} PangoGlyphString;
typedef struct {
    int offset, length, num_chars;
} PangoItem;
typedef struct {
    PangoItem* item;
    PangoGlyphString* glyphs;
} PangoLayoutRun;
typedef struct _PangoLayoutIter PangoLayoutIter;

PangoFontDescription* pango_font_description_new(void);
void pango_font_description_free(PangoFontDescription* font);
void pango_font_description_set_family(PangoFontDescription* font, const char* family);
void pango_font_description_set_weight(PangoFontDescription* font, PangoWeight weight);
void pango_font_description_set_absolute_size(PangoFontDescription* font, double size);

PangoLayout* pango_cairo_create_layout(cairo_t* cr);
void pango_layout_set_font_description(PangoLayout* layout, const PangoFontDescription* font);
void pango_layout_set_text(PangoLayout* layout, const char* text, int length);
void pango_layout_set_width(PangoLayout* layout, int width);
void pango_layout_set_wrap(PangoLayout* layout, PangoWrapMode wrap);
void pango_layout_set_alignment(PangoLayout* layout, PangoAlignment alignment);
void pango_layout_get_pixel_extents(PangoLayout* layout, PangoRectangle* ink,
                                    PangoRectangle* logical);
// Lines: one more than the text's line breaks (wrapping is not counted; the looks ask only of
// unwrapped layouts).
int pango_layout_get_line_count(PangoLayout* layout);
// The extents in pango units, and the first line's baseline from the top.
void pango_layout_get_extents(PangoLayout* layout, PangoRectangle* ink, PangoRectangle* logical);
int pango_layout_get_baseline(PangoLayout* layout);
// An iterator over no runs (see above).
PangoLayoutIter* pango_layout_get_iter(PangoLayout* layout);
PangoLayoutRun* pango_layout_iter_get_run_readonly(PangoLayoutIter* iter);
void pango_layout_iter_get_run_extents(PangoLayoutIter* iter, PangoRectangle* ink,
                                       PangoRectangle* logical);
int pango_layout_iter_next_run(PangoLayoutIter* iter);
void pango_layout_iter_free(PangoLayoutIter* iter);
// The logical size of the layout in pixels.
void pango_layout_get_pixel_size(PangoLayout* layout, int* width, int* height);
// The layout drawn with its top left at the current point, in the source's colour.
void pango_cairo_show_layout(cairo_t* cr, PangoLayout* layout);
// The layout's outline added to the path, to be stroked.
void pango_cairo_layout_path(cairo_t* cr, PangoLayout* layout);
// Frees a layout (the one object kind the looks free this way).
void g_object_unref(void* object);

#ifdef __cplusplus
}
#endif
