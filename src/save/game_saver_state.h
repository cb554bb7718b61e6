// SPDX-License-Identifier: GPL-3.0-or-later
// save/game_saver_state: what the saver has been told since it last saved, held by the game
// object. Includes no game class.
#pragma once

struct GameSaverState {
    bool changed = false;  // the table, the counters or the game's end changed since the save
};
