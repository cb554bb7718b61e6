// SPDX-License-Identifier: GPL-3.0-or-later
// game/deals/game_identity_state: the identity of the game on the table (GameIdentity makes and
// checks identities). Includes no game class.
#pragma once

#include <string>

struct GameIdentityState {
    std::string Current;  // "" when the game has none (a save from an older build)
};
