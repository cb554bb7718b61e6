// SPDX-License-Identifier: GPL-3.0-or-later
// ui/preference_toggles: the choices of the settings window that live in preferences.xml:
// "Only deals that can be won", the "can this game still be won?" status and "Hints know the
// way", each a check box that flips its preference, and the demo's pace and the animations'
// speed, buttons that go round their three paces. Each is saved at once.
#pragma once

class PreferenceToggles {
  public:
    static void ToggleOnlyWinnableDeals();
    static void ToggleShowWinStatus();
    // "Hints know the way": the first Hint shows the next move of the found win.
    static void ToggleHintsKnowTheWay();
    // The demo's pace, round slow, normal, fast; saved at once.
    static void ChangeDemoPace();
    // How fast the cards fly, round normal, fast, none; saved at once.
    static void ChangeAnimationSpeed();
    // Writes the present values onto the switches of the open settings window.
    static void Show();
};
