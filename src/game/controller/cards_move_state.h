// SPDX-License-Identifier: GPL-3.0-or-later
// game/controller/cards_move_state: whether a press on a card is under way (CardsMove handles the
// presses). Includes no game class.
#pragma once

struct CardsMoveState {
    bool SomeCardIsDraging = false;  // set by every accepted press; cleared when it ends
};
