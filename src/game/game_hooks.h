// SPDX-License-Identifier: GPL-3.0-or-later
// game/game_hooks: tells the parts the controller does not know of (the demo, the coach) that a
// game was dealt (a new game or a restart) and that a game was won, through the game object's
// change list (game/game_changes). A part adds its calls once, when it is made; the controller
// calls them in the order they were added.
#pragma once

#include "game/game_changes.h"

class GameHooks {
  public:
    using Call = GameChanges::Call;

    // Adds a call; a call added before is not added twice.
    static void AddNewDeal(Call call);
    static void AddWin(Call call);

    // Called by the controller: the cards of a new game or a restart are being dealt.
    static void NewDeal();
    // Called by the controller once the win window is open.
    static void Won();
};
