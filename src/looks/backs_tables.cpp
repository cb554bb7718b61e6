// SPDX-License-Identifier: GPL-3.0-or-later
// Card backs, the tables' felt and the pieces lying on the table: the empty column's
// placeholder, its outline and the highlight frame.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "looks/drawing.h"

namespace looks::detail {
namespace {

// The felt grain's dots: each a 1-pixel square at a fixed pseudo-random spot, light or dark.
template <typename DotFn>
void ForEachGrainDot(double w, double h, DotFn dot) {
    unsigned state = 12345;
    const int dots = static_cast<int>(w * h / 90);
    for (int i = 0; i < dots; ++i) {
        state = state * 1664525u + 1013904223u;
        const double x = (state >> 8) % 100000 / 100000.0 * w;
        state = state * 1664525u + 1013904223u;
        const double y = (state >> 8) % 100000 / 100000.0 * h;
        dot(x, y, ((state >> 4) & 1) != 0);
    }
}

// a * b / 255, rounded as the image compositor rounds it.
inline unsigned MulUn8(unsigned a, unsigned b) {
    const unsigned t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Lays the grain straight into an untransformed ARGB32 image: the same anti-aliased squares a
// cairo fill gives, blended per pixel, without the thousands of single fills. False (nothing
// drawn) for any other target, which then takes the cairo path.
bool IsPlainImage(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_get_group_target(cr) != target ||  // a group is pushed: draw into that
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != 0 || m.y0 != 0 || dx != 0 ||
        dy != 0)
        return false;
    // No clip short of the whole image: the grain is written without looking at one.
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    const bool whole = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1 &&
                       clip->rectangles[0].x <= 0 && clip->rectangles[0].y <= 0 &&
                       clip->rectangles[0].x + clip->rectangles[0].width >=
                           cairo_image_surface_get_width(target) &&
                       clip->rectangles[0].y + clip->rectangles[0].height >=
                           cairo_image_surface_get_height(target);
    cairo_rectangle_list_destroy(clip);
    return whole;
}

// Lays the grain of a w x h table onto the part of it at (ox, oy) held in data (width x
// height pixels, rows of stride bytes): each dot where the whole picture has it.
// A grain dot's top left in 1/256 pixel, as cairo keeps positions; its square covers parts of
// 2 x 2 pixels.
struct GrainDot {
    long fx, fy;
    bool light;
};
GrainDot DotAt(double x, double y, bool light) {
    return {std::lround(x * 256), std::lround(y * 256), light};
}

// Blends the dot into the part of the table at (ox, oy) held in data (width pixels a row, rows
// of stride bytes), on the table's rows from rowFrom up to rowTo only.
void BlendDot(unsigned char* data, int stride, int width, int ox, int oy, int rowFrom, int rowTo,
              const GrainDot& dot) {
    const int x0 = static_cast<int>(dot.fx >> 8), y0 = static_cast<int>(dot.fy >> 8);
    if (x0 + 1 < ox || x0 >= ox + width || y0 + 1 < rowFrom || y0 >= rowTo) return;
    const unsigned alpha = static_cast<unsigned>(std::lround(0.035 * 255));
    const unsigned rx = static_cast<unsigned>(dot.fx & 255),
                   ry = static_cast<unsigned>(dot.fy & 255);
    const unsigned cx[2] = {256 - rx, rx}, cy[2] = {256 - ry, ry};
    for (int j = 0; j < 2; ++j) {
        const int py = y0 + j;
        if (py < rowFrom || py >= rowTo) continue;
        for (int i = 0; i < 2; ++i) {
            const int px = x0 + i - ox;
            const unsigned area = cx[i] * cy[j];  // out of 65536
            const unsigned coverage = std::min(255u, (area * 255 + 32768) >> 16);
            if (px < 0 || px >= width || coverage == 0) continue;
            auto* p = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py - oy) *
                                                                  stride) +
                      px;
            const unsigned a = MulUn8(alpha, coverage);
            const unsigned keep = 255 - a;
            const unsigned add = dot.light ? a : 0;  // premultiplied white or black
            const std::uint32_t d = *p;
            const unsigned da = MulUn8(d >> 24, keep) + a;
            const unsigned dr = MulUn8((d >> 16) & 255, keep) + add;
            const unsigned dg = MulUn8((d >> 8) & 255, keep) + add;
            const unsigned db = MulUn8(d & 255, keep) + add;
            *p = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
}

// Lays the grain of a w x h table onto the whole of it, held in data.
void GrainInto(unsigned char* data, int stride, int width, int height, double w, double h) {
    ForEachGrainDot(w, h, [&](double x, double y, bool light) {
        BlendDot(data, stride, width, 0, 0, 0, height, DotAt(x, y, light));
    });
}

// The grain dots of a w x h table by bands of rows, each band's in the order they are laid
// (where two dots meet, the later one goes over): a part of the table takes only the dots of
// its bands instead of going through them all.
constexpr int kGrainBand = 64;
struct KeptGrain {
    double w = -1, h = -1;
    std::vector<std::vector<GrainDot>> bands;
    const std::vector<std::vector<GrainDot>>& For(double width, double height) {
        if (width == w && height == h) return bands;
        w = width;
        h = height;
        bands.assign(static_cast<size_t>(std::ceil(h / kGrainBand)) + 1, {});
        ForEachGrainDot(w, h, [&](double x, double y, bool light) {
            const GrainDot dot = DotAt(x, y, light);
            const int y0 = static_cast<int>(dot.fy >> 8);
            const size_t first = static_cast<size_t>(y0 / kGrainBand);
            const size_t second = static_cast<size_t>((y0 + 1) / kGrainBand);
            if (first < bands.size()) bands[first].push_back(dot);
            if (second != first && second < bands.size()) bands[second].push_back(dot);
        });
        return bands;
    }
};

// Lays the grain of a w x h table onto the part of it at (ox, oy), width x height pixels.
void GrainIntoPart(unsigned char* data, int stride, int width, int height, int ox, int oy, double w,
                   double h) {
    thread_local KeptGrain grain;
    const auto& bands = grain.For(w, h);
    for (int band = oy / kGrainBand; band <= (oy + height - 1) / kGrainBand; ++band) {
        if (static_cast<size_t>(band) >= bands.size()) break;
        // Each pixel takes the dots of its own band, so that a dot on two bands counts once.
        const int rowFrom = std::max(oy, band * kGrainBand);
        const int rowTo = std::min(oy + height, (band + 1) * kGrainBand);
        for (const GrainDot& dot : bands[static_cast<size_t>(band)])
            BlendDot(data, stride, width, ox, oy, rowFrom, rowTo, dot);
    }
}

void GrainIntoImage(cairo_t* cr, double w, double h) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    if (!data) return;
    GrainInto(data, cairo_image_surface_get_stride(target), cairo_image_surface_get_width(target),
              cairo_image_surface_get_height(target), w, h);
    cairo_surface_mark_dirty(target);
}

// The radial shading of a w x h table is smooth, so it is worked out at a quarter of the size
// and scaled up: a full-size radial paint alone costs tens of milliseconds on a large window.
constexpr int kShadeStep = 4;
cairo_surface_t* MakeShade(double w, double h, Rgb centre, Rgb edge) {
    cairo_pattern_t* g =
        cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.1, w / 2, h / 2, w * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, centre.r, centre.g, centre.b);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    const int sw = std::max(1, static_cast<int>(std::ceil(w / kShadeStep)));
    const int sh = std::max(1, static_cast<int>(std::ceil(h / kShadeStep)));
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
    cairo_t* sc = cairo_create(small);
    cairo_scale(sc, 1.0 / kShadeStep, 1.0 / kShadeStep);
    cairo_set_source(sc, g);
    cairo_paint(sc);
    cairo_destroy(sc);
    cairo_pattern_destroy(g);
    return small;
}

// Paints the shading scaled up, the device pixel (0, 0) being the table's (ox, oy).
void PaintShade(cairo_t* cr, cairo_surface_t* small, int ox, int oy) {
    cairo_save(cr);
    cairo_translate(cr, -ox, -oy);
    cairo_scale(cr, kShadeStep, kShadeStep);
    cairo_set_source_surface(cr, small, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The last table's shading, kept while its parts are drawn one after another.
struct KeptShade {
    double w = 0, h = 0;
    Rgb centre{}, edge{};
    cairo_surface_t* small = nullptr;
    ~KeptShade() {
        if (small) cairo_surface_destroy(small);
    }
    cairo_surface_t* For(double width, double height, Rgb c, Rgb e) {
        const bool same = small && width == w && height == h && c.r == centre.r &&
                          c.g == centre.g && c.b == centre.b && e.r == edge.r && e.g == edge.g &&
                          e.b == edge.b;
        if (!same) {
            if (small) cairo_surface_destroy(small);
            small = MakeShade(width, height, c, e);
            w = width;
            h = height;
            centre = c;
            edge = e;
        }
        return small;
    }
};

}  // namespace

void CardBack(cairo_t* cr, double w, double h, Rgb base) {
    CardBody(cr, w, h, {0.98, 0.98, 0.98});
    // A narrow margin, so that the colour shows on the thin strip of a covered card.
    const double m = w * 0.035;
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.05);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(fill, 0, base.r * 1.15, base.g * 1.15, base.b * 1.15);
    cairo_pattern_add_color_stop_rgb(fill, 1, base.r * 0.8, base.g * 0.8, base.b * 0.8);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_save(cr);
    cairo_clip(cr);
    // A lattice of fine diagonal lines.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_set_line_width(cr, std::max(1.0, w / 90));
    const double step = w / 7;
    // The lines stay where the running sum has always put them; an index would move them by
    // its rounding.
    for (double d = -h; d < w + h; d += step) {  // NOLINT(clang-analyzer-security.FloatLoopCounter)
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d + h, 0);
        cairo_line_to(cr, d, h);
    }
    cairo_stroke(cr);
    // A medallion in the middle.
    cairo_arc(cr, w / 2, h / 2, w * 0.2, 0, 2 * Pi);
    Source(cr, base, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_set_line_width(cr, std::max(1.0, w / 60));
    cairo_stroke(cr);
    Glyph(cr, "\u2660", w / 2, h / 2, w * 0.2, false, {1, 1, 1});
    cairo_restore(cr);
}

void Board(cairo_t* cr, double w, double h, Rgb centre, Rgb edge) {
    if (!IsPlainImage(cr)) {
        cairo_pattern_t* g =
            cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.1, w / 2, h / 2, w * 0.7);
        cairo_pattern_add_color_stop_rgb(g, 0, centre.r, centre.g, centre.b);
        cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        ForEachGrainDot(w, h, [&](double x, double y, bool light) {
            cairo_set_source_rgba(cr, light ? 1 : 0, light ? 1 : 0, light ? 1 : 0, 0.035);
            cairo_rectangle(cr, x, y, 1, 1);
            cairo_fill(cr);
        });
        return;
    }
    cairo_surface_t* small = MakeShade(w, h, centre, edge);
    PaintShade(cr, small, 0, 0);
    cairo_surface_destroy(small);
    // A faint felt grain.
    GrainIntoImage(cr, w, h);
}

void BoardPart(std::uint32_t* pixels, int pitch, int x, int y, int partW, int partH, double w,
               double h, Rgb centre, Rgb edge) {
    thread_local KeptShade shade;
    std::memset(pixels, 0, static_cast<size_t>(pitch) * static_cast<size_t>(partH));
    auto* data = reinterpret_cast<unsigned char*>(pixels);
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, partW, partH, pitch);
    cairo_t* cr = cairo_create(target);
    PaintShade(cr, shade.For(w, h, centre, edge), x, y);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    GrainIntoPart(data, pitch, partW, partH, x, y, w, h);
    cairo_surface_finish(target);
    cairo_surface_destroy(target);
}

void Placeholder(cairo_t* cr, double w, double h) {
    RoundedRect(cr, w * 0.04, w * 0.04, w * 0.92, h - w * 0.08, w * 0.08);
    cairo_set_source_rgba(cr, 1, 0.86, 0.3, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.86, 0.3, 0.95);
    cairo_set_line_width(cr, std::max(2.0, w / 25));
    cairo_stroke(cr);
}

void PlaceholderOutline(cairo_t* cr, double w, double h) {
    RoundedRect(cr, w * 0.03, w * 0.03, w * 0.94, h - w * 0.06, w * 0.08);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_set_line_width(cr, std::max(1.0, w / 60));
    const double dash[] = {w / 14, w / 20};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
}

void Highlight(cairo_t* cr, double w, double h) {
    // A bold white frame with a soft edge; the sprite's tint gives it its colour.
    const double line = std::max(3.0, w / 18);
    RoundedRect(cr, line, line, w - 2 * line, h - 2 * line, w * 0.09);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, line * 2);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

}  // namespace looks::detail
