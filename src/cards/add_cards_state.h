// SPDX-License-Identifier: GPL-3.0-or-later
// cards/add_cards_state: the stock's counter (AddCards deals from the stock). Includes no game
// class.
#pragma once

struct AddCardsState {
    int licz = 4;  // the next group to deal, 4 down to 0; -1 when the stock is empty
};
