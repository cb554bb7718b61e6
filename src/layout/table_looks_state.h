// SPDX-License-Identifier: GPL-3.0-or-later
// layout/table_looks_state: the veil over the table, held by the game object (TableLooks lays out
// the felt, the piles and the veil). Includes no game class.
#pragma once

#include "platform/object_handle.h"

struct TableLooksState {
    platform::ObjectHandle veil_;
};
