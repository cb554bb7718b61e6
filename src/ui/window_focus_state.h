// SPDX-License-Identifier: GPL-3.0-or-later
// ui/window_focus_state: the focus frame of the window in front, held by the game object
// (WindowFocus moves it). Includes no game class.
#pragma once

#include "platform/object_handle.h"

struct FocusState {
    platform::ObjectHandle window;   // the window the focus belongs to
    platform::ObjectHandle focused;  // the object of the focused button
    platform::ObjectHandle ring;     // the frame, a child of the focused button's object
};
