// ui/settings: card back, table background and sound, with their file and window.
// Not built yet: Load only applies the default card back; there is no settings window.
#pragma once

#include "cards/playing_card.h"

class Settings {
public:
    static void Load() { PlayingCard::ChangeBack("Back1"); }
    static bool OpenedWindow() { return false; }
    static void CloseWindow() {}
    static void ResetState() {}
};
