// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/time_menager: the game clock, derived from the runtime's scaled clock, so the global
// time scale (0 while a window is shown) pauses it. Shown as hh:mm:ss.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object_handle.h"
#include "platform/time_span.h"

class TimeMenager : public platform::Component {
  public:
    // The clock's state, held by the game object.
    static platform::TimeSpan& GameTimer();
    static platform::TimeSpan& BeforeGamesTime();
    static platform::TimeSpan& ContinuedGameTime();

    static void RefreshGameTimer();
    static platform::TimeSpan GetTimer();
    static std::string GetGameTime();
    static void Reset();
    static void ResumeTimer();
    static void PauseTimer();
    static void Load(platform::TimeSpan LoadedGameTime);
    static void ChangeContinuedGameTime(platform::TimeSpan ContinuedGameTime);
    // The scaled clock now, as a time span to the nearest millisecond.
    static platform::TimeSpan ScaledClockNow();

    // Binds its label and stops the clock: the application starts with the time scale at 0.
    void Awake() override;
    void Update() override;

  private:
    platform::ObjectHandle TextTime;
};
