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

#include "support/contrast.h"

namespace {

const char* const Suits[] = {"Kier", "Karo", "Pik", "Trefl"};
const char* const Ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "D", "K"};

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
        for (const char* suit : Suits) {
            for (const char* rank : Ranks) {
                for (const bool fourColours : {false, true}) {
                    const std::string face =
                        std::string(suit) + rank + (fourColours ? looks::FourColourSuffix : "");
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
