// SPDX-License-Identifier: GPL-3.0-or-later
// platform/sprite: how a table object is drawn and where it can be pressed.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

// Draws a named sprite centred on the object, size in table units (times the object's scale).
class SpriteRenderer final : public Component {
  public:
    std::string sprite;     // resource name of the picture
    Vector2 size{1, 1.4f};  // width and height in table units at scale 1
    bool enabled = true;    // drawing on or off
    Color color;            // tint of the material, multiplied into the picture
};

// The area, centred on the object, in which the pointer hits it.
class BoxCollider : public Component {
  public:
    Vector2 size{1, 1.4f};  // width and height in table units at scale 1
    bool enabled = true;
};

}  // namespace platform
