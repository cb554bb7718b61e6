// SPDX-License-Identifier: GPL-3.0-or-later
// scoring: the counters of the running game (points, moves, clock) and the statistics.
// PointsMenager: the score, 1000 at the start of a game, shown as "<n> points".
#pragma once

#include "game/game.h"
#include "platform/component.h"
#include "platform/object_handle.h"

class PointsMenager : public platform::Component {
  public:
    static int& Points() { return Game::Current().points.Points; }

    static int Value() { return Points(); }
    static void AddValue(int Value);
    static void Reset();
    static void Load(int points);
    static void RefreshDisplayedValue();
    // Binds the text label of its own object and shows the value.
    void Start() override;

  private:
    static platform::ObjectHandle& text() { return Game::Current().points.text; }
};
