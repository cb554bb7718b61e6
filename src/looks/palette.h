// SPDX-License-Identifier: GPL-3.0-or-later
// looks/palette: every colour the looks paint with that names a choice of the player or a suit:
// the suits' inks and the face paper, the card backs, the tables and the buttons drawn in a
// shade of each table. (Private to looks/.)
#pragma once

namespace looks::detail {

struct Rgb {
    double r, g, b;
};

// The suits' inks (two colours: red and black; four: spades black, hearts red, diamonds blue,
// clubs green), the paper of a face and the gold of trims and frames.
inline constexpr Rgb kRed{0.78, 0.07, 0.16};
inline constexpr Rgb kBlack{0.1, 0.1, 0.13};
inline constexpr Rgb kBlue{0.05, 0.25, 0.75};
inline constexpr Rgb kGreen{0.0, 0.45, 0.16};
inline constexpr Rgb kPaper{0.995, 0.985, 0.965};
inline constexpr Rgb kGold{0.86, 0.68, 0.2};

// A card back: its sprite name and the colour of its pattern.
struct BackLook {
    const char* name;
    Rgb base;
};
inline constexpr BackLook kBacks[] = {
    {"Back1", {0.72, 0.12, 0.14}},
    {"Back2", {0.13, 0.33, 0.7}},
    {"Back3", {0.45, 0.2, 0.6}},
};

// A button's gradient from top to bottom and its edge.
struct ButtonShade {
    Rgb top, bottom, edge;
};
// A table: its sprite name, the felt at the centre and at the edges, and the shade of the
// buttons drawn on it ("button:" + its name), dark enough for white captions.
struct TableLook {
    const char* name;
    Rgb centre, edge;
    ButtonShade button;
};
inline constexpr TableLook kTables[] = {
    {"BoardGreen",
     {0.16, 0.5, 0.3},
     {0.06, 0.26, 0.15},
     {{0.13, 0.42, 0.28}, {0.07, 0.27, 0.17}, {0.03, 0.14, 0.08}}},
    {"BoardBlue",
     {0.14, 0.36, 0.6},
     {0.05, 0.16, 0.32},
     {{0.13, 0.31, 0.56}, {0.07, 0.18, 0.37}, {0.03, 0.08, 0.2}}},
    {"BoardViolet",
     {0.42, 0.24, 0.56},
     {0.2, 0.09, 0.28},
     {{0.37, 0.21, 0.5}, {0.22, 0.11, 0.32}, {0.11, 0.04, 0.17}}},
};
// The plain "button" is drawn in the shade of the first table, the green one.

}  // namespace looks::detail
