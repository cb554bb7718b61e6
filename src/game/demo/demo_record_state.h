// SPDX-License-Identifier: GPL-3.0-or-later
// game/demo/demo_record_state: whether the demo has played in the game on the table (DemoRecord).
// Includes no game class.
#pragma once

struct DemoRecordState {
    bool UsedThisGame = false;  // false: the player alone played the game on the table
};
