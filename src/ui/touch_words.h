// SPDX-License-Identifier: GPL-3.0-or-later
// ui/touch_words: the windows' texts for a touch screen. The window templates speak of keys,
// clicks and the right button; on a touch screen (the runtime says so) a window is given words
// of taps, double taps, drags and the back gesture as it is made.
#pragma once

#include <string>

namespace platform {
class GameObject;
}

class TouchWords {
  public:
    // Rewrites the texts of a window just made (Help's list of keys, the variant window's line
    // on the deal number) when the screen is a touch screen; nothing otherwise.
    static void Fill(platform::GameObject* window);
    // "(U closes)" with keys, "(tap to close)" on a touch screen: how the panel of unseen
    // cards is closed.
    static std::string UnseenCardsCloses();
};
