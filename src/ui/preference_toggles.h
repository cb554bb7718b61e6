// SPDX-License-Identifier: GPL-3.0-or-later
// ui/preference_toggles: the two switches of the settings window that live in
// preferences.xml: "Only deals that can be won" and the "can this game still be won?" status.
// Each is a check box that flips its preference, which is saved at once.
#pragma once

class PreferenceToggles {
  public:
    static void ToggleOnlyWinnableDeals();
    static void ToggleShowWinStatus();
    // Writes the present values onto the switches of the open settings window.
    static void Show();
};
