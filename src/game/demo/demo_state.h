// SPDX-License-Identifier: GPL-3.0-or-later
// game/demo/demo_state: whether the demo plays and its pace's line, held by the game object (Demo
// plays the found win). Includes no game class.
#pragma once

#include <cstdint>
#include <string>

// The names of the demo's paces (Preferences::DemoPace: slow, normal, fast), here so that the
// settings window names them without knowing the demo (Demo::PaceNames).
inline constexpr const char* DemoPaceNames[3] = {"slow", "normal", "fast"};

struct DemoState {
    bool Playing = false;  // the demo plays now
    double sinceStep = 0;
    std::uint64_t startFrame = 0;
    std::string paceNotice;
    double paceNoticeUntil = -1;  // the runtime's real time the pace's line goes at
};
