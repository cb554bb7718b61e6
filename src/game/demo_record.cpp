// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/demo_record.h"

// Holds the flag, false until the demo first plays.
bool DemoRecord::UsedThisGame = false;
