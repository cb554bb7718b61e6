// SPDX-License-Identifier: GPL-3.0-or-later
// game/demo: plays the known solution from the present table through the normal move path,
// one action about every 0.4 s with the usual animations, until the win. Any press or key
// stops it; the player can then undo and play on. A game in which the demo was started is
// counted as given up, once, and its win adds nothing to the statistics.
#pragma once

#include "platform/component.h"

class Demo : public platform::Component {
  public:
    static constexpr float StepSeconds = 0.4f;

    static bool Playing;       // the demo plays now
    static bool UsedThisGame;  // the demo was started in the game on the table

    // Starts the demo when a solution from the present table is known; false otherwise.
    // The first start in a game counts the game as given up (Statistics::BreakGame).
    static bool Play();
    static void Stop();
    // A new game or a restart: the demo has not been used in it.
    static void NewGameDealt();
    // The open win window says "Solved by the demo" instead of the player's records.
    static void LabelWinWindow();

    // Starts on the D key, stops on any press or key, and plays the next step when due.
    void Update() override;

    static void ResetState();
};
