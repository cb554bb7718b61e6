// SPDX-License-Identifier: GPL-3.0-or-later
// game/deals/game_identity: the identity of the game on the table, a random text given at the deal
// and kept in the saved game, so that the history keeps each game once however often it is
// handed over (after a kill, or again after a failed write). A leaf: the save and the history
// read and set it.
#pragma once

#include <string>

class GameIdentity {
  public:
    static std::string& Current();  // "" when the game has none (a save from an older build)

    // A new identity: 32 hexadecimal digits.
    static std::string Make();
    // Whether a text read from a file can be an identity (1 to 64 letters, digits or '-').
    static bool IsValid(const std::string& text);
};
