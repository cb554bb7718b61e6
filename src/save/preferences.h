// SPDX-License-Identifier: GPL-3.0-or-later
// save/preferences: the player's choices beyond the card back, table and sound (those stay in
// settings.xml, whose bytes never change), kept in preferences.xml beside it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class Preferences {
  public:
    // Each field with its default; the defaults are what a new player gets.
    static bool& OnlyWinnableDeals();  // true: a new game deals a number the solver has won
    static bool& ShowWinStatus();      // true: the "can this game still be won?" status is shown
    static bool& FourColourSuits();    // false: suits in the usual two colours
    static int& WindowX();             // the window's last place and size on the desktop;
    static int& WindowY();             //   WindowWidth 0 means none was kept
    static int& WindowWidth();
    static int& WindowHeight();
    static bool& WindowFullScreen();  // false
    static bool& HintsKnowTheWay();   // false: the first Hint shows the next move of a found win
    // The deal of the day, per variant (index 0, 1, 2 for one, two, four suits): the streak of
    // days in a row it was won, and the last day it was won (days since 1970; 0: never).
    static std::array<int, 3>& DailyStreak();
    static std::array<int, 3>& DailyLastWon();
    // The deal of the day on the table: its day (0: none), variant and number.
    static int& DailyGameDay();
    static int& DailyGameSuits();
    static std::uint32_t& DailyGameNumber();
    static int& DemoPace();  // 1: the demo's pace, Slow (0), Normal (1) or Fast (2)
    // -1 (none chosen: the system's reduced motion is followed): the cards' flights, Normal
    // (0), Fast (1) or None (2); written "normal", "fast" or "none", and not at all when none
    // was chosen.
    static int& AnimationSpeed();
    static constexpr const char* AnimationSpeedNames[3] = {"normal", "fast", "none"};

    // The data directory followed by "/preferences.xml", fixed at the first use.
    static const std::string& PreferencesPath();

    // Reads the file. A missing file gives the defaults; a damaged one (or one that is not a
    // regular file of a sane size) gives the defaults and is kept aside, with a log line. A field
    // that is missing or does not convert keeps its default alone.
    static void Load();
    // Hands the file to the background writer (data_file::Write); a failed write is logged and
    // shown to the player, the old file stays. False when the data folder cannot be used.
    static bool Save();
    // The file's bytes for the present values.
    static std::string Serialise();
};
