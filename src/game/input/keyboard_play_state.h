// SPDX-License-Identifier: GPL-3.0-or-later
// game/input/keyboard_play_state: where the keyboard's focus is (KeyboardPlay plays by keys over
// it). Includes no game class.
#pragma once

struct KeyboardPlayState {
    int Focus = -1;      // KeyboardPlay::NoFocus, a column 0 to 9, or KeyboardPlay::Stock
    int LastColumn = 0;  // the column the focus comes back to
    int Depth = 0;       // cards under the top card that the focus covers
};
