// SPDX-License-Identifier: GPL-3.0-or-later
// ui/windows_menager_state: which window and question are shown and the way back from them,
// held by the game object (WindowsMenager opens and closes the windows). Includes no game
// class.
#pragma once

#include <string>

#include "platform/object_handle.h"

class WindowsMenager;

// What the win window showed, so that a way back to it shows the same (WindowsMenager::WinResults).
struct WindowsWinResults {
    std::string score = "0", time = "0", moves = "0";
    bool pointRecord = false, timeRecord = false, moveRecord = false;
    bool byDemo = false;  // the demo played the win: the window says so in its title
};

struct WindowsMenagerState {
    platform::ObjectHandle _ActiveWindow;
    platform::ObjectHandle _ActivePopUp;
    WindowsMenager* instance = nullptr;  // the scene's component, once it is awake
    int NumberOfPerforms = 0;
    std::string LastWindowName;  // the last closed window a way back leads to; empty: none
    std::string HelpCameFrom;    // the window help was opened from; empty: the table
    WindowsWinResults LastWinResults;
};
