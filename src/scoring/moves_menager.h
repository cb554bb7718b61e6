// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/moves_menager: the move counter, shown as "<n> moves". Every assignment to add also
// takes one point off the score, whatever the number added.
#pragma once

#include "game/game.h"
#include "platform/component.h"
#include "platform/object_handle.h"

class MovesMenager : public platform::Component {
  public:
    static int& Moves() { return Game::Current().moves.Moves; }

    static int Value() { return Moves(); }
    static int add() { return Moves(); }
    static void set_add(int n);
    static void Reset();
    static void Load(int moves);
    static void RefreshDisplayedValue();
    void Start() override;

  private:
    static platform::ObjectHandle& text() { return Game::Current().moves.text; }
};
