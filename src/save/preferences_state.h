// SPDX-License-Identifier: GPL-3.0-or-later
// save/preferences_state: the player's choices kept in preferences.xml, held by the game object
// (Preferences reads and writes them). Each field with its default, what a new player gets.
// Includes no game class.
#pragma once

#include <array>
#include <cstdint>

#include "save/data_file.h"

struct PreferencesState {
    bool OnlyWinnableDeals = true;  // true: a new game deals a number the solver has won
    bool ShowWinStatus = true;      // true: the "can this game still be won?" status is shown
    bool FourColourSuits = false;   // false: suits in the usual two colours
    int WindowX = 0;                // the window's last place and size on the desktop;
    int WindowY = 0;                //   WindowWidth 0 means none was kept
    int WindowWidth = 0;
    int WindowHeight = 0;
    bool WindowFullScreen = false;
    bool HintsKnowTheWay = false;  // false: the first Hint shows the next move of a found win
    // The deal of the day, per variant (index 0, 1, 2 for one, two, four suits): the streak of
    // days in a row it was won, and the last day it was won (days since 1970; 0: never).
    std::array<int, 3> DailyStreak{};
    std::array<int, 3> DailyLastWon{};
    // The deal of the day on the table: its day (0: none), variant and number.
    int DailyGameDay = 0;
    int DailyGameSuits = 0;
    std::uint32_t DailyGameNumber = 0;
    int DemoPace = 1;  // the demo's pace, Slow (0), Normal (1) or Fast (2)
    // How fast the cards fly (the deal, the moves, a completed suit): Normal (0), Fast (1) or
    // None (2); -1, none chosen: None while the system asks for reduced motion, else Normal.
    int AnimationSpeed = -1;
    data_file::LazyPath path{"preferences.xml"};  // fixed at the first use
};
