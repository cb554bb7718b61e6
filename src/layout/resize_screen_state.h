// SPDX-License-Identifier: GPL-3.0-or-later
// layout/resize_screen_state: the output size the table was last laid out for, held by the game
// object (ResizeScreen fits the table to the window). Includes no game class.
#pragma once

struct ResizeScreenState {
    int width_ = 0;
    int height_ = 0;
};
