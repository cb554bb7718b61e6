// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/counter_states: what the three counters of the running game hold (points, moves,
// clock), kept by the game object; PointsMenager, MovesMenager and TimeMenager are its views.
// Includes no game class.
#pragma once

#include "platform/object_handle.h"
#include "platform/time_span.h"

struct PointsState {
    int Points = 1000;            // 1000 at the start of a game
    platform::ObjectHandle text;  // the label that shows it
};

struct MovesState {
    int Moves = 0;
    platform::ObjectHandle text;
};

struct TimeState {
    platform::TimeSpan GameTimer;          // what the clock shows, refreshed when read
    platform::TimeSpan BeforeGamesTime;    // the scaled clock when this game's time began
    platform::TimeSpan ContinuedGameTime;  // the time a continued game had already run
};
