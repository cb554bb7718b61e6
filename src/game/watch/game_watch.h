// SPDX-License-Identifier: GPL-3.0-or-later
// game/watch/game_watch: watches a game of the history again. Its deal is dealt (without counting
// a game in the statistics or the history) and its recorded actions are played one after the
// other with the usual animations, at a pace the player changes, with pause and step, from a
// strip at the top of the table. Any key, or Stop, ends it; the game that was in progress, if
// any, is then back on the table as it was saved, and the history window opens again.
#pragma once

#include <vector>

#include "platform/component.h"
#include "scoring/game_record.h"

class GameWatch : public platform::Component {
  public:
    // The seconds between two actions the player can choose, slowest last.
    static constexpr float Paces[] = {0.15f, 0.3f, 0.6f, 1.0f, 1.6f};
    static constexpr int DefaultPace = 2;
    // How long the last table stays before the watch ends by itself.
    static constexpr float EndPause = 2.0f;
    // The strip's depth: nearer than the cards of the opening deal in flight (they start at
    // -6.7), so that none is drawn over its buttons; a question (-7) still goes over it.
    static constexpr float StripDepth = -6.8f;

    // Starts watching; false (nothing changed) for a game without its deal or its whole list.
    static bool Start(const GameRecord& game);
    // Ends watching and puts back what was there before.
    static void Stop();
    static bool Active();
    // The watched game reached its win: it ends as the record did, without a win window.
    static void Won();

    static void Slower();
    static void Faster();
    static void TogglePause();
    static void Step();

    // For tests and the strip: the next action's index, the number of actions, the pace.
    static int NextAction();
    static int ActionCount();
    static float Pace();
    static bool Paused();

    void Awake() override;
    void Update() override;
};
