// SPDX-License-Identifier: GPL-3.0-or-later
// layout/display_size_label_state: the label that shows the display size, held by the game object
// (the component test writes it). Includes no game class.
#pragma once

#include "platform/object_handle.h"

struct DisplaySizeLabelState {
    platform::ObjectHandle text;  // the label found on its own object; only it is written
};
