// SPDX-License-Identifier: GPL-3.0-or-later
// ui/settings_state: the user settings of the running program and their window, kept by the game
// object (Settings applies, shows and keeps them). Includes no game class.
#pragma once

#include "platform/object_handle.h"
#include "save/data_file.h"

struct SettingsState {
    platform::ObjectHandle _SettingsWindowObject;  // the settings window while it is open
    platform::ObjectHandle _BackgroundObject;      // the table background shown
    bool Volume = false;
    bool BackOfCardsWasChanged = false;
    data_file::LazyPath path{
        "settings.xml"};  // the data directory's settings.xml, fixed at first use
};
