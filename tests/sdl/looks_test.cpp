// SPDX-License-Identifier: GPL-3.0-or-later
// The looks measured on what they draw: the parts of every card face keep apart at every card
// size the game draws, the suit inks read on the face, and the tables look alike on any target.
#include "looks/looks.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cards/suits.h"
#include "support/contrast.h"

namespace {

// The 52 faces by the names the game gives their templates.
std::vector<std::string> GameFaces() {
    std::vector<std::string> faces;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) faces.push_back(suits::FaceName(suit, rank));
    return faces;
}

bool Overlap(const looks::PartBox& a, const looks::PartBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string Describe(const looks::PartBox& b) {
    return b.part + " [" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + " - " +
           std::to_string(b.x1) + ", " + std::to_string(b.y1) + "]";
}

}  // namespace

// Card widths in pixels from the smallest window (480 x 270: 37 px) to a 4K screen (300 px).
TEST(CardFaceLooks, partsNeverOverlap_atEveryCardSize) {
    for (const int width : {37, 50, 64, 80, 100, 125, 160, 200, 300}) {
        const int height = static_cast<int>(std::lround(width * 1.4));
        for (const std::string& name : GameFaces()) {
            for (const bool fourColours : {false, true}) {
                const std::string face = name + (fourColours ? looks::FourColourSuffix : "");
                const auto parts = looks::FacePartBoxes(face, width, height);
                ASSERT_GE(parts.size(), 7u) << face;
                for (size_t i = 0; i < parts.size(); ++i) {
                    EXPECT_TRUE(parts[i].x0 >= 0 && parts[i].y0 >= 0 && parts[i].x1 <= width &&
                                parts[i].y1 <= height)
                        << face << " at " << width << " px: " << Describe(parts[i])
                        << " leaves the card";
                    for (size_t j = i + 1; j < parts.size(); ++j)
                        EXPECT_FALSE(Overlap(parts[i], parts[j]))
                            << face << " at " << width << " px: " << Describe(parts[i])
                            << " overlaps " << Describe(parts[j]);
                }
            }
        }
    }
}

// The lower corner is the upper one turned: the same parts, mirrored through the centre.
TEST(CardFaceLooks, lowerCornerIsTheUpperTurned) {
    const int w = 125, h = 175;
    for (const char* face : {"Kier10", "PikK", "Trefl6", "KaroA"}) {
        const auto parts = looks::FacePartBoxes(face, w, h);
        for (const char* part : {"index rank", "index suit", "corner suit"}) {
            std::vector<looks::PartBox> found;
            for (const auto& p : parts)
                if (p.part == part) found.push_back(p);
            ASSERT_EQ(found.size(), 2u) << face << " " << part;
            const auto& upper = found[0].y0 < found[1].y0 ? found[0] : found[1];
            const auto& lower = found[0].y0 < found[1].y0 ? found[1] : found[0];
            EXPECT_NEAR(upper.x0, w - lower.x1, 1.01) << face << " " << part;
            EXPECT_NEAR(upper.y0, h - lower.y1, 1.01) << face << " " << part;
            EXPECT_NEAR(upper.x1 - upper.x0, lower.x1 - lower.x0, 1.01) << face << " " << part;
        }
    }
}

TEST(CardFaceLooks, suitInksReadOnTheFace_inTwoAndFourColours) {
    double pr, pg, pb;
    looks::FacePaper(pr, pg, pb);
    for (const bool fourColours : {false, true}) {
        for (int suit = 1; suit <= 4; ++suit) {
            double r, g, b;
            looks::SuitInk(suit, fourColours, r, g, b);
            EXPECT_GE(contrast::Ratio({r, g, b}, {pr, pg, pb}), 4.5)
                << "suit " << suit << (fourColours ? " (four colours)" : "");
        }
    }
    // Four colours: every suit its own ink; clubs green, diamonds blue.
    double r1, g1, b1, r2, g2, b2;
    looks::SuitInk(1, true, r1, g1, b1);
    looks::SuitInk(2, true, r2, g2, b2);
    EXPECT_GT(g1, r1 + 0.2);
    EXPECT_GT(b2, r2 + 0.3);
}

// The tables are drawn one way into the game's own bitmaps (shading at a quarter size, grain
// written into the pixels) and another way onto any other cairo target: both look the same.
TEST(TableBackgrounds, bitmapAndCairoTargetsMatch_withinAFewLevels) {
    const int w = 400, h = 225;
    for (const char* table : {"BoardGreen", "BoardBlue", "BoardViolet"}) {
        looks::Bitmap bitmap;
        ASSERT_TRUE(looks::DrawSprite(table, w, h, bitmap));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        cairo_push_group(cr);  // not the image itself: the plain cairo drawing
        ASSERT_TRUE(looks::PaintSprite(cr, table, w, h));
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t a = bitmap.pixels[static_cast<size_t>(y * w + x)];
                const std::uint32_t b =
                    reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                     static_cast<int>((b >> shift) & 0xFF)));
            }
        cairo_surface_destroy(surface);
        EXPECT_LE(worst, 4) << table;
    }
}

// A clock's text put together from cached glyph pictures has the pixels of the text laid out
// and drawn whole, in every style it is shown in, rim or none, and at every width of window;
// and the clock's styles do take the cached glyphs.
TEST(TextLooks, glyphPicturesGiveThePixelsOfTheLaidOutText) {
    struct Style {
        double pixelSize;
        bool bold;
        double r, g, b, a;
        int boxWidth, boxHeight;
        looks::Align align;
        bool clock;  // the game's clock at a common window size: must take the glyph pictures
    };
    const Style styles[] = {
        {33.0, false, 1, 1, 1, 0.92, 330, 53, looks::Align::Left, true},  // 1920 x 1080
        {33.0, false, 1, 1, 1, 0.92, 330, 53, looks::Align::Right, true},
        {22.0, false, 1, 1, 1, 0.92, 220, 35, looks::Align::Left, true},  // 1280 x 720
        {22.0, false, 1, 1, 1, 0.92, 220, 35, looks::Align::Center, true},
        {15.84, false, 1, 1, 1, 0.92, 159, 26, looks::Align::Left, true},   // 864 x 486
        {47.52, false, 1, 1, 1, 0.92, 476, 76, looks::Align::Right, true},  // 2560 x 1440 (x1.44)
        {26.3, true, 1, 1, 1, 1, 200, 40, looks::Align::Center, false},
        {18.7, false, 0.1, 0.1, 0.1, 1, 150, 30, looks::Align::Left, false},  // dark: no rim
        {9.0, false, 1, 1, 1, 1, 60, 14, looks::Align::Center, false},
        {40.0, true, 1, 0.9, 0.6, 0.8, 120, 60, looks::Align::Center, false},  // wraps or not
    };
    const char* texts[] = {"00:00:00", "12:34:56", "23:59:59", "01:11:17",
                           "08:48:09", "7",        "100",      "1:00"};
    for (const Style& s : styles) {
        looks::TextStyle style;
        style.pixelSize = s.pixelSize;
        style.bold = s.bold;
        style.r = s.r;
        style.g = s.g;
        style.b = s.b;
        style.a = s.a;
        style.boxWidth = s.boxWidth;
        style.boxHeight = s.boxHeight;
        style.align = s.align;
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(s.pixelSize) + " px, box " +
                         std::to_string(s.boxWidth) + "x" + std::to_string(s.boxHeight));
            const size_t glyphsBefore = looks::CachedGlyphs();
            const looks::Bitmap fromGlyphs = looks::DrawText(text, style);
            const looks::Bitmap laidOut = looks::DrawTextLaidOut(text, style);
            ASSERT_EQ(fromGlyphs.width, laidOut.width);
            ASSERT_EQ(fromGlyphs.height, laidOut.height);
            // The one difference: cairo's scan converter takes a row of pixels a little
            // differently when other glyphs have corners in it, which moves a rim pixel here and
            // there by a few levels of 255 (a misplaced glyph would differ by hundreds).
            size_t differing = 0, inked = 0;
            int most = 0;
            for (size_t i = 0; i < laidOut.pixels.size(); ++i) {
                const std::uint32_t p = fromGlyphs.pixels[i], q = laidOut.pixels[i];
                inked += q != 0;
                if (p == q) continue;
                ++differing;
                for (int shift = 0; shift < 32; shift += 8)
                    most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                                   static_cast<int>((q >> shift) & 0xFF)));
            }
            EXPECT_LE(most, 12);
            EXPECT_LE(differing * 100, inked * 4)
                << differing << " of " << inked << " inked pixels differ";
            if (s.clock && std::string(text) == "12:34:56") {
                // Pictures of new glyphs were made, or all were there already.
                EXPECT_TRUE(looks::CachedGlyphs() > glyphsBefore || glyphsBefore > 0);
            }
        }
    }
}

// The tables are opaque all over, as the renderer takes them to be, and drawing one into
// memory of the caller gives the pixels of drawing it into a picture of its own; a pitch that
// cairo cannot take draws nothing.
TEST(TableBackgrounds, opaqueAllOver_andDrawnIntoGivenMemoryAsIntoAPicture) {
    for (const char* name : {"BoardGreen", "BoardBlue", "BoardViolet"}) {
        ASSERT_TRUE(looks::OpaqueSprite(name));
        for (const auto& [w, h] :
             {std::pair{480, 270}, std::pair{1280, 720}, std::pair{1001, 563}}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(w) + "x" + std::to_string(h));
            looks::Bitmap picture;
            ASSERT_TRUE(looks::DrawSprite(name, w, h, picture));
            std::vector<std::uint32_t> memory(static_cast<size_t>(w) * static_cast<size_t>(h),
                                              0xDEADBEEFu);
            ASSERT_TRUE(looks::DrawSpriteInto(name, w, h, memory.data(), w * 4));
            EXPECT_TRUE(memory == picture.pixels);
            EXPECT_TRUE(std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                    [](std::uint32_t p) { return (p >> 24) == 0xFF; }));
        }
    }
    std::vector<std::uint32_t> memory(100 * 10);
    EXPECT_FALSE(looks::DrawSpriteInto("BoardGreen", 100, 10, memory.data(), 100 * 4 - 1));
    EXPECT_FALSE(looks::DrawSpriteInto("no such picture", 100, 10, memory.data(), 100 * 4));
    EXPECT_FALSE(looks::OpaqueSprite("panel"));
    EXPECT_TRUE(looks::UniformSprite("veil"));
}

// A part of a table drawn alone has exactly the pixels the whole picture has there, wherever it
// lies (edges, odd offsets, the corner, parts cut across grain dots and the shading's steps);
// a part outside the picture, a wrong pitch or a picture that is no table draws nothing.
TEST(TableBackgrounds, aPartDrawnAlone_isThatPartOfTheWhole) {
    for (const auto& [name, w, h] :
         {std::tuple{"BoardGreen", 1001, 563}, std::tuple{"BoardViolet", 1920, 1080}}) {
        looks::Bitmap whole;
        ASSERT_TRUE(looks::DrawSprite(name, w, h, whole));
        for (const auto& [x, y, pw, ph] :
             {std::tuple{0, 0, 256, 256}, std::tuple{w - 57, h - 3, 57, 3},
              std::tuple{255, 129, 256, 256}, std::tuple{1, 1, 1, 1},
              std::tuple{w / 2 - 3, h / 2 - 5, 7, 11}, std::tuple{0, 0, w, h}}) {
            SCOPED_TRACE(std::string(name) + " part " + std::to_string(x) + "," +
                         std::to_string(y) + " " + std::to_string(pw) + "x" + std::to_string(ph));
            std::vector<std::uint32_t> part(static_cast<size_t>(pw) * static_cast<size_t>(ph),
                                            0xDEADBEEFu);
            ASSERT_TRUE(looks::DrawSpritePart(name, w, h, x, y, pw, ph, part.data(), pw * 4));
            size_t differing = 0;
            for (int row = 0; row < ph; ++row)
                for (int col = 0; col < pw; ++col)
                    differing += part[static_cast<size_t>(row * pw + col)] !=
                                 whole.pixels[static_cast<size_t>((y + row) * w + x + col)];
            EXPECT_EQ(differing, 0u);
        }
    }
    std::vector<std::uint32_t> memory(64 * 64);
    EXPECT_FALSE(looks::DrawSpritePart("BoardGreen", 100, 100, 50, 50, 64, 64, memory.data(), 256));
    EXPECT_FALSE(looks::DrawSpritePart("BoardGreen", 100, 100, -1, 0, 64, 64, memory.data(), 256));
    EXPECT_FALSE(looks::DrawSpritePart("BoardGreen", 100, 100, 0, 0, 64, 64, memory.data(), 255));
    EXPECT_FALSE(looks::DrawSpritePart("veil", 100, 100, 0, 0, 64, 64, memory.data(), 256));
}

// The panel's inside is opaque and of one colour along each row, so that a strip of it copied
// side by side draws it; the pixels just outside it are not all alike (the frame, the corners).
// The bands above and below it, the rims beside it and a strip of it, each drawn alone, are
// those parts of the whole picture.
TEST(PanelLooks, theInside_isOpaqueAndOfOneColourAlongEachRow_andItsRimsDrawAlone) {
    for (const auto& size :
         {std::pair{1740, 990}, std::pair{1160, 660}, std::pair{603, 341}, std::pair{97, 55}}) {
        const int w = size.first;  // plain names, as a lambda below takes them
        const int h = size.second;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        looks::Bitmap whole;
        ASSERT_TRUE(looks::DrawSprite("panel", w, h, whole));
        looks::PixelBox in;
        ASSERT_TRUE(looks::RowUniformInside("panel", w, h, in));
        auto at = [&](int x, int y) { return whole.pixels[static_cast<size_t>(y * w + x)]; };
        size_t differing = 0;
        for (int y = in.y; y < in.y + in.height; ++y)
            for (int x = in.x; x < in.x + in.width; ++x)
                differing += at(x, y) != at(in.x, y) || (at(x, y) >> 24) != 0xFF;
        EXPECT_EQ(differing, 0u);
        // The frame lies within a few pixels of it on every side.
        const int mid = in.y + in.height / 2;
        EXPECT_NE(at(in.x - 4, mid), at(in.x, mid));
        EXPECT_NE(at(in.x + in.width + 3, mid), at(in.x, mid));
        EXPECT_LT(in.x, 12);
        EXPECT_GT(in.x + in.width, w - 14);
        const int right = in.x + in.width, below = in.y + in.height;
        for (const auto& [x, y, pw, ph] :
             {std::tuple{0, 0, w, in.y}, std::tuple{0, in.y, in.x, in.height},
              std::tuple{right, in.y, w - right, in.height}, std::tuple{0, below, w, h - below},
              std::tuple{in.x, in.y, std::min(64, in.width), in.height}}) {
            std::vector<std::uint32_t> part(static_cast<size_t>(pw) * static_cast<size_t>(ph));
            ASSERT_TRUE(looks::DrawSpritePart("panel", w, h, x, y, pw, ph, part.data(), pw * 4));
            size_t off = 0;
            for (int row = 0; row < ph; ++row)
                for (int col = 0; col < pw; ++col)
                    off += part[static_cast<size_t>(row * pw + col)] != at(x + col, y + row);
            EXPECT_EQ(off, 0u) << "part " << x << "," << y << " " << pw << "x" << ph;
        }
    }
    looks::PixelBox none;
    EXPECT_FALSE(looks::RowUniformInside("BoardGreen", 1920, 1080, none));
}

// Every name the looks list draws a picture of its size with something in it, on a bitmap and
// on any cairo target; the names are unique, the game's faces and tables are among them, and
// any other name draws nothing.
TEST(SpriteNames, everyListedName_draws_andNoOtherDoes) {
    const std::vector<std::string> names = looks::SpriteNames();
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a name twice";
    auto listed = [&](const std::string& name) {
        return std::binary_search(sorted.begin(), sorted.end(), name);
    };
    for (const std::string& face : GameFaces()) {
        EXPECT_TRUE(listed(face)) << face;
        EXPECT_TRUE(listed(face + looks::FourColourSuffix)) << face;
    }
    for (const char* name : {"Back1", "Back2", "Back3", "BoardGreen", "BoardBlue", "BoardViolet",
                             "button:BoardGreen", "button:BoardBlue", "button:BoardViolet",
                             "Bottom1", "choice:selected", "toggle:on", "soundoff"})
        EXPECT_TRUE(listed(name)) << name;

    const int w = 90, h = 126;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        looks::Bitmap bitmap;
        ASSERT_TRUE(looks::DrawSprite(name, w, h, bitmap));
        ASSERT_EQ(bitmap.width, w);
        ASSERT_EQ(bitmap.height, h);
        ASSERT_EQ(bitmap.pixels.size(), static_cast<size_t>(w * h));
        EXPECT_TRUE(std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](std::uint32_t p) {
            return (p >> 24) != 0;
        })) << "nothing drawn";
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        EXPECT_TRUE(looks::PaintSprite(cr, name, w, h));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    for (const char* other : {"", "Kier", "KierQ", "Kier02", "button:", "button:BoardRed", "toggle",
                              "Back4", "kiera"}) {
        looks::Bitmap untouched;
        untouched.width = 7;
        EXPECT_FALSE(looks::DrawSprite(other, w, h, untouched)) << other;
        EXPECT_EQ(untouched.width, 7) << other;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        EXPECT_FALSE(looks::PaintSprite(cr, other, w, h)) << other;
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}
