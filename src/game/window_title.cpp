// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/window_title.h"

#include "game/deal_number.h"
#include "game/general.h"

// Builds the title afresh from the chosen variant and the current deal; a ChosenGame other than 1,
// 2 or 4 gives the bare name, even when a deal number is set.
std::string WindowTitle() {
    std::string title = "Spider Patience";
    const char* variant = General::ChosenGame == 1   ? "one suit"
                          : General::ChosenGame == 2 ? "two suits"
                          : General::ChosenGame == 4 ? "four suits"
                                                     : nullptr;
    if (!variant) return title;
    title += " \u2014 ";
    if (DealNumber::Current) title += "deal " + std::to_string(*DealNumber::Current) + ", ";
    return title + variant;
}
