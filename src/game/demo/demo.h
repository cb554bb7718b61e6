// SPDX-License-Identifier: GPL-3.0-or-later
// game/demo/demo: plays the known solution from the present table through the normal move path,
// one action at the pace the player chose (slow, normal about every 0.4 s, fast) with the usual
// animations, until the win. "+" and "-" change the pace while it plays; any other press or key
// stops it; the player can then undo and play on. A game in which the demo was started is
// counted as given up, once, and its win adds nothing to the statistics (game/demo_record).
// It learns of a new deal and of the win through game/game_hooks.
#pragma once

#include <string>

#include "game/demo/demo_state.h"
#include "game/timings.h"
#include "platform/component.h"

class Demo : public platform::Component {
  public:
    // Seconds between two actions at each pace (Preferences::DemoPace: slow, normal, fast).
    static constexpr float PaceSeconds[3] = {timings::DemoStepSlow, timings::DemoStep,
                                             timings::DemoStepFast};
    static constexpr const auto& PaceNames = DemoPaceNames;
    // The seconds between two actions at the pace chosen now.
    static float StepSeconds();
    // One pace faster (+1) or slower (-1), kept in preferences.xml; it stays within the three.
    // Either way the pace is shown for PaceShownSeconds: "Demo pace: fast", or, when it is
    // already at the end, "Demo pace: fast (the fastest)" or "Demo pace: slow (the slowest)".
    static void ChangePace(int step);
    static constexpr double PaceShownSeconds = 1.5;  // of the runtime's clock
    // The pace's line while it is shown, else "".
    static std::string PaceNotice();

    static bool& Playing();  // the demo plays now

    // Starts the demo when a solution from the present table is known; false otherwise.
    // The first start in a game counts the game as given up (Statistics::BreakGame).
    static bool Play();
    static void Stop();
    // A new game or a restart: the demo stops.
    static void NewGameDealt();
    // The game was won: the demo stops, and when it played in the game the open win window
    // says "Solved by the demo" instead of the player's records.
    static void GameWon();
    // Titles the open win window "Solved by the demo" (also when it is opened again).
    static void LabelWinWindow();

    // Adds the demo's calls to the game hooks.
    void Awake() override;
    // Starts on the D key, stops on any press or key, and plays the next step when due.
    void Update() override;
};
