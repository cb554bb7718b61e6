// SPDX-License-Identifier: GPL-3.0-or-later
// game/scene/table_buttons: keeps the state of the table's Redo button: pressable only while an
// undone step waits to be played again.
#pragma once

#include "platform/component.h"

class TableButtons : public platform::Component {
  public:
    // Whether Redo has something to play again in a running game.
    static bool RedoAvailable();
    // Sets the button's interactable flag from RedoAvailable, marking the scene only on a change.
    void Update() override;
};
