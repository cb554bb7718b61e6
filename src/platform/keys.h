// SPDX-License-Identifier: GPL-3.0-or-later
// platform/keys: the keys the game reads, with their Ctrl and Shift modifiers, and their
// names in scripts ("ctrl+shift+z", "f1", "left", "3").
#pragma once

#include <string>

namespace platform {

// The digits are consecutive, so that Digit0 + n is the key n.
enum class Key {
    Escape,
    F11,
    F1,
    F2,
    F5,
    Backspace,
    Return,
    Space,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Pause,
    Question,
    D,
    H,
    N,
    P,
    Q,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Plus,   // "+" as typed, on whichever key the layout has it
    Minus,  // "-" as typed
    B,
    G,
    R,
    U,
    W,
};

// A key going down, with the modifiers held at that moment.
struct KeyPress {
    Key key = Key::Escape;
    bool ctrl = false;
    bool shift = false;
};

// Reads a key name with optional "ctrl+" and "shift+" in front (any case); false when the
// name is not one of the keys above.
bool ParseKeyPress(const std::string& text, KeyPress& out);

}  // namespace platform
