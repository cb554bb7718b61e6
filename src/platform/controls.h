// SPDX-License-Identifier: GPL-3.0-or-later
// platform/controls: the user-interface controls of windows: text labels, images, buttons.
#pragma once

#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

// A line (or lines) of text centred on the object.
class TextLabel final : public Component {
  public:
    std::string text;
    Color color{0.1f, 0.1f, 0.1f, 1};
    float fontSize = 0.3f;  // font size (em) in table units
    Vector2 size{4, 0.5f};  // the box the text is laid out in
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

// A picture in a window. A raycast target swallows presses so that nothing behind it is hit.
class Image final : public Component {
  public:
    std::string sprite;
    Vector2 size{1, 1};
    Color color;
    bool enabled = true;
    bool raycastTarget = false;
};

// A pressable control that calls a named action (with an optional integer argument).
class Button final : public Component {
  public:
    std::string action;
    std::optional<int> argument;
    Vector2 size{2, 0.6f};
    bool interactable = true;
    bool isDefault = false;  // Return presses it while its window is the one in front
};

}  // namespace platform
