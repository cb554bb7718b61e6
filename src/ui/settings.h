// SPDX-License-Identifier: GPL-3.0-or-later
// ui/settings: the user settings (card back, table background, sound), applied at once, shown
// in the settings window as groups of choice buttons, and kept in settings.xml.
#pragma once

#include <string>

#include "platform/object_handle.h"

class Settings {
  public:
    static platform::ObjectHandle& _SettingsWindowObject();
    static platform::ObjectHandle& _BackgroundObject();
    static bool& Volume();
    static bool& BackOfCardsWasChanged();
    // The data directory followed by "/settings.xml", fixed at the first use.
    static const std::string& SettingsPath();

    // Reads the file and applies it; a missing or unreadable file gives the defaults, which are
    // written. A setting missing from a readable file, empty, or naming no template falls back
    // to its own default.
    static void Load();
    // Writes the file; a failure is logged and reported as false, the old file stays.
    static bool Save();
    static void InitWindow();
    static void CloseWindow();
    static bool OpenedWindow() { return static_cast<bool>(_SettingsWindowObject()); }
    static void ChangeBackTo(const std::string& name);
    static void ChangeBackgroudTo(const std::string& name);
    static void ChangeBack_Red() { ChangeBackTo("Back1"); }
    static void ChangeBack_Blue() { ChangeBackTo("Back2"); }
    static void ChangeBack_Purple() { ChangeBackTo("Back3"); }
    static void ChangeBackgroud_Green() { ChangeBackgroudTo("BoardGreen"); }
    static void ChangeBackgroud_Blue() { ChangeBackgroudTo("BoardBlue"); }
    static void ChangeBackgroud_Violet() { ChangeBackgroudTo("BoardViolet"); }
    static void ChangeVolume();
    static void DestroyCurrentBackground();
    static void Button_Deactivate(const std::string& name);
    static void Button_Activate(const std::string& name);
    static void VolumeButtonInitState(bool State);
    static void VolumeButtonUpdateImage() { VolumeButtonInitState(Volume()); }
    // From without its last unwanted.size() characters when it contains unwanted.
    static std::string RemoveWord(const std::string& From, const std::string& unwanted);
};
