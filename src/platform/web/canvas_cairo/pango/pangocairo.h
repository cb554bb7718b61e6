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
