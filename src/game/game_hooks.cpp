// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_hooks.h"

#include "game/game.h"

// Passes the new-deal and win hooks on to the current game object's change list, so added calls
// last only as long as that object.
void GameHooks::AddNewDeal(Call call) {
    Game::Current().changes.Listen(GameChange::Dealt, call);
}
void GameHooks::AddWin(Call call) {
    Game::Current().changes.Listen(GameChange::Won, call);
}
void GameHooks::NewDeal() {
    Game::Current().changes.Tell(GameChange::Dealt);
}
void GameHooks::Won() {
    Game::Current().changes.Tell(GameChange::Won);
}
