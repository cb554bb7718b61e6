// SPDX-License-Identifier: GPL-3.0-or-later
// What the text stack costs the program: resident memory and time from a process that has
// drawn nothing to one that has laid out and drawn the clock's text once in the looks' font,
// with the system's font set-up, or (--dejavu-only DIR) with a set-up that knows only the
// font files of DIR. Prints "text-stack rss-kb-before N rss-kb-after N ms N fonts N".
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const long before = ResidentKb();
    const double start = NowMs();
    if (argc == 3 && std::strcmp(argv[1], "--dejavu-only") == 0) {
        FcConfig* config = FcConfigCreate();
        if (!config || !FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(argv[2])) ||
            !FcConfigSetCurrent(config)) {
            std::fprintf(stderr, "text_stack: no font set-up of %s\n", argv[2]);
            return 1;
        }
        FcConfigDestroy(config);  // the current configuration holds its own reference
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 40);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Bold 20px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "00:12:34", -1);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    const double ms = NowMs() - start;
    int known = 0;
    for (FcSetName set : {FcSetSystem, FcSetApplication})
        if (FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), set)) known += fonts->nfont;
    std::printf("text-stack rss-kb-before %ld rss-kb-after %ld ms %.1f fonts %d\n", before,
                ResidentKb(), ms, known);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}
