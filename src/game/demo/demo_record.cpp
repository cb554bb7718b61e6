// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/demo/demo_record.h"

#include "game/game.h"

// Gives read and write access to the current game's demo mark.
bool& DemoRecord::UsedThisGame() {
    return Game::Current().demoRecord.UsedThisGame;
}
