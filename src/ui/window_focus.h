// SPDX-License-Identifier: GPL-3.0-or-later
// ui/window_focus: the keyboard focus among the buttons of the window in front. When a window
// comes to the front the focus is on its default button (the one Return presses), drawn as a
// frame round it, so that every window shows what Return does; Tab, Shift+Tab and the arrow
// keys move it to the next or previous button that can be pressed, and Return presses the
// button that has it.
#pragma once

#include "platform/component.h"
#include "platform/object_handle.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform

class WindowFocus : public platform::Component {
  public:
    // The frame's margin round the button, in table units.
    static constexpr float Margin = 0.09f;

    // The window in front when it is shown: the pop-up, else the settings, else the active
    // window once it has come into view; null otherwise.
    static platform::GameObject* FrontWindow();
    // The focused button of the window in front, or null (no window, or no button to press).
    static platform::Button* Focused();
    // Moves the focus by step (+1 next, -1 previous) round the window's pressable buttons.
    static void Move(int step);
    // Presses the focused button; false when none has the focus.
    static bool PressFocused();

    // Follows the window in front and keeps the frame on the focused button.
    void Update() override;
};
