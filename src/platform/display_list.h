// SPDX-License-Identifier: GPL-3.0-or-later
// platform/display_list: what one frame shows, as a plain list that any front end can draw.
// For each camera its view on the output and its clear; then every sprite, image and text it
// sees, far to near, each at a rectangle of whole output pixels and with everything a front end
// needs to draw it: the picture's name or the text, the tint, the opacity, the text style and a
// key under which the drawn picture can be kept. Buttons that are out of use, pressed or chosen
// already show so in the list. The list holds no pointers into the scene; a front end that keeps
// the last list can compare items by key to find what changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/math.h"

namespace platform {

class Runtime;

// A rectangle of whole output pixels, from the top left of the output.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect& other) const = default;
};
// The part both rectangles share; empty (0 x 0) when they do not meet.
PixelRect Intersection(const PixelRect& a, const PixelRect& b);

// What one camera shows, in the cameras' order (the order they are drawn in).
struct DisplayView {
    PixelRect viewport;   // on the output, cut to it; empty: the camera shows nothing
    float pxPerUnit = 0;  // output pixels per table unit
    bool clears = false;  // fills its viewport with clearColour before its items
    std::uint8_t clearR = 0, clearG = 0, clearB = 0;
};

// How a text is laid out: in a box the size of its item's rectangle, wrapped and vertically
// centred.
struct DisplayTextStyle {
    float pixelSize = 16;  // the font size (em) in output pixels
    bool bold = false;
    Color color{0, 0, 0, 1};  // the ink, 0 to 1
    TextAlign align = TextAlign::Center;
};

enum class DisplayItemKind : std::uint8_t {
    Fill,    // a rectangle of one opaque colour: the black behind everything, a camera's clear
    Sprite,  // a named picture drawn by the looks at the rectangle's size
    Text,    // a text drawn by the looks in a box of the rectangle's size
};

// One thing drawn.
struct DisplayItem {
    DisplayItemKind kind = DisplayItemKind::Fill;
    std::uint64_t key = 0;    // the same thing in two frames has the same key (the object,
                              // which of its parts, the camera)
    int view = -1;            // index into DisplayList::views; -1 for the black backdrop
    float z = 0;              // depth and creation order of the object: what changes when
    std::uint64_t order = 0;  //   it goes over or under another (0 for fills)
    PixelRect rect;           // where: a sprite or text at its picture's own pixel size, a
                              //   fill its area; may reach outside clip
    PixelRect clip;           // what of it may show: its view's viewport (the output for
                              //   the backdrop)
    std::uint8_t r = 255, g = 255, b = 255;  // a fill's colour; a sprite's tint, multiplying the
                                             //   picture's colours (255 each: none)
    std::uint8_t alpha = 255;                // the opacity of the whole item
    std::string name;                        // a sprite's picture name, a text's text
    DisplayTextStyle text;                   // texts only
    std::string cacheKey;      // the same key: the same pixels (name, size, tint, style);
                               //   empty for fills
    std::uint64_t object = 0;  // the id of the scene object shown; 0 for fills
};

struct DisplayList {
    int width = 0, height = 0;       // the output, pixels
    std::vector<DisplayView> views;  // one per camera
    std::vector<DisplayItem> items;  // far to near: draw them in this order
};

// Builds the list of the runtime's scene drawn on an output of width x height pixels into out
// (its storage is reused). A camera whose viewport misses the output adds no items.
void BuildDisplayList(const Runtime& runtime, int width, int height, DisplayList& out);
DisplayList BuildDisplayList(const Runtime& runtime, int width, int height);

// Brings the text item at index up to date with its object's label, for a list built before
// only that label's text changed (Scene::MarkTextChanged). False, with the item as it was, when
// more changed: the object is gone or not drawn, its text is empty, or its box moved.
bool RefreshText(const Runtime& runtime, DisplayList& list, size_t index);

}  // namespace platform
