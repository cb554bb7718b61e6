// game/demo: plays the known solution from the present table through the normal move path,
// one action about every 0.4 s with the usual animations, until the win. Any press or key
// stops it; the player can then undo and play on. A game in which the demo was started is
// counted as given up, once, and its win adds nothing to the statistics (game/demo_record).
// It learns of a new deal and of the win through game/game_hooks.
#pragma once

#include "game/timings.h"
#include "platform/component.h"

class Demo : public platform::Component {
  public:
    static constexpr float StepSeconds = timings::DemoStep;

    static bool Playing;  // the demo plays now

    // Starts the demo when a solution from the present table is known; false otherwise.
    // The first start in a game counts the game as given up (Statistics::BreakGame).
    static bool Play();
    static void Stop();
    // A new game or a restart: the demo stops.
    static void NewGameDealt();
    // The game was won: the demo stops, and when it played in the game the open win window
    // says "Solved by the demo" instead of the player's records.
    static void GameWon();

    // Adds the demo's calls to the game hooks.
    void Awake() override;
    // Starts on the D key, stops on any press or key, and plays the next step when due.
    void Update() override;

    static void ResetState();
};
