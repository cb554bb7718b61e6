// SPDX-License-Identifier: GPL-3.0-or-later
// game/controller/cards_move: the press handler on every card and placeholder object: select a run,
// or move the chosen run onto the pressed card's column (tap-to-move).
#pragma once

#include "platform/component.h"

class CardsMove : public platform::Component {
  public:
    // Set by every accepted press; cleared when the press ends (whether a card is chosen or not).
    static bool& SomeCardIsDraging();

    bool HandlesPointerDown() const override { return true; }
    void OnPointerDown() override;
};
