// SPDX-License-Identifier: GPL-3.0-or-later
// platform/web/canvas_cairo: the drawing calls the looks code makes, carried out on a browser
// canvas (web/canvas_cairo.js), so that the page paints every picture with the same code as
// the desktop. Only the calls the looks use are here, with the meaning they have there: paths
// in user space, sources (colours, gradients, another surface), fill, stroke, paint, clip,
// dashes, transforms, save and restore, and image surfaces whose pixels can be read and
// written (premultiplied ARGB, as the looks expect).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

typedef struct {
    double xx, yx, xy, yy, x0, y0;
} cairo_matrix_t;

typedef enum { CAIRO_STATUS_SUCCESS = 0, CAIRO_STATUS_NO_MEMORY = 1 } cairo_status_t;
typedef enum { CAIRO_FORMAT_ARGB32 = 0, CAIRO_FORMAT_RGB24 = 1 } cairo_format_t;
typedef enum { CAIRO_SURFACE_TYPE_IMAGE = 0 } cairo_surface_type_t;
typedef enum {
    CAIRO_EXTEND_NONE,
    CAIRO_EXTEND_REPEAT,
    CAIRO_EXTEND_REFLECT,
    CAIRO_EXTEND_PAD
} cairo_extend_t;
typedef enum {
    CAIRO_FILTER_FAST,
    CAIRO_FILTER_GOOD,
    CAIRO_FILTER_BEST,
    CAIRO_FILTER_NEAREST,
    CAIRO_FILTER_BILINEAR
} cairo_filter_t;
typedef enum { CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE } cairo_line_cap_t;
typedef enum {
    CAIRO_LINE_JOIN_MITER,
    CAIRO_LINE_JOIN_ROUND,
    CAIRO_LINE_JOIN_BEVEL
} cairo_line_join_t;

typedef struct {
    double x, y, width, height;
} cairo_rectangle_t;
typedef struct {
    cairo_status_t status;
    cairo_rectangle_t* rectangles;
    int num_rectangles;
} cairo_rectangle_list_t;

// The bytes of a row of ARGB32 or RGB24 pixels.
int cairo_format_stride_for_width(cairo_format_t format, int width);
// Surfaces: a canvas of the size; _for_data also copies the canvas into data when finished.
cairo_surface_t* cairo_image_surface_create(cairo_format_t format, int width, int height);
cairo_surface_t* cairo_image_surface_create_for_data(unsigned char* data, cairo_format_t format,
                                                     int width, int height, int stride);
void cairo_surface_destroy(cairo_surface_t* surface);
void cairo_surface_finish(cairo_surface_t* surface);
// flush: the canvas's pixels into the surface's data; mark_dirty: the data back to the canvas.
void cairo_surface_flush(cairo_surface_t* surface);
void cairo_surface_mark_dirty(cairo_surface_t* surface);
cairo_surface_type_t cairo_surface_get_type(cairo_surface_t* surface);
void cairo_surface_get_device_offset(cairo_surface_t* surface, double* x, double* y);
unsigned char* cairo_image_surface_get_data(cairo_surface_t* surface);
cairo_format_t cairo_image_surface_get_format(cairo_surface_t* surface);
int cairo_image_surface_get_width(cairo_surface_t* surface);
int cairo_image_surface_get_height(cairo_surface_t* surface);
int cairo_image_surface_get_stride(cairo_surface_t* surface);

// Contexts.
cairo_t* cairo_create(cairo_surface_t* target);
void cairo_destroy(cairo_t* cr);
cairo_surface_t* cairo_get_target(cairo_t* cr);
cairo_surface_t* cairo_get_group_target(cairo_t* cr);
void cairo_save(cairo_t* cr);
void cairo_restore(cairo_t* cr);

// Transforms.
void cairo_translate(cairo_t* cr, double tx, double ty);
void cairo_scale(cairo_t* cr, double sx, double sy);
void cairo_rotate(cairo_t* cr, double angle);
void cairo_get_matrix(cairo_t* cr, cairo_matrix_t* matrix);
void cairo_user_to_device(cairo_t* cr, double* x, double* y);

// Paths.
void cairo_new_sub_path(cairo_t* cr);
void cairo_move_to(cairo_t* cr, double x, double y);
void cairo_line_to(cairo_t* cr, double x, double y);
void cairo_curve_to(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3);
void cairo_arc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2);
void cairo_arc_negative(cairo_t* cr, double xc, double yc, double radius, double angle1,
                        double angle2);
void cairo_rectangle(cairo_t* cr, double x, double y, double width, double height);
void cairo_close_path(cairo_t* cr);

// Sources.
void cairo_set_source_rgb(cairo_t* cr, double red, double green, double blue);
void cairo_set_source_rgba(cairo_t* cr, double red, double green, double blue, double alpha);
void cairo_set_source(cairo_t* cr, cairo_pattern_t* source);
void cairo_set_source_surface(cairo_t* cr, cairo_surface_t* surface, double x, double y);
cairo_pattern_t* cairo_get_source(cairo_t* cr);
cairo_pattern_t* cairo_pattern_create_linear(double x0, double y0, double x1, double y1);
cairo_pattern_t* cairo_pattern_create_radial(double cx0, double cy0, double radius0, double cx1,
                                             double cy1, double radius1);
void cairo_pattern_add_color_stop_rgb(cairo_pattern_t* pattern, double offset, double red,
                                      double green, double blue);
void cairo_pattern_add_color_stop_rgba(cairo_pattern_t* pattern, double offset, double red,
                                       double green, double blue, double alpha);
void cairo_pattern_set_extend(cairo_pattern_t* pattern, cairo_extend_t extend);
void cairo_pattern_set_filter(cairo_pattern_t* pattern, cairo_filter_t filter);
void cairo_pattern_destroy(cairo_pattern_t* pattern);

// Drawing.
void cairo_set_line_width(cairo_t* cr, double width);
void cairo_set_line_cap(cairo_t* cr, cairo_line_cap_t cap);
void cairo_set_line_join(cairo_t* cr, cairo_line_join_t join);
void cairo_set_dash(cairo_t* cr, const double* dashes, int count, double offset);
void cairo_fill(cairo_t* cr);
void cairo_fill_preserve(cairo_t* cr);
void cairo_stroke(cairo_t* cr);
void cairo_stroke_preserve(cairo_t* cr);
void cairo_paint(cairo_t* cr);
void cairo_clip(cairo_t* cr);
cairo_rectangle_list_t* cairo_copy_clip_rectangle_list(cairo_t* cr);
void cairo_rectangle_list_destroy(cairo_rectangle_list_t* list);

// The canvas behind a surface, for the page that shows it (web/canvas_cairo.js's surface id).
int canvas_cairo_surface_id(cairo_surface_t* surface);

#ifdef __cplusplus
}
#endif
