// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scene/window_title.h"

#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "game/watch/game_watch.h"
#include "ui/windows_menager.h"

std::string WindowTitle() {
    std::string title = "Spider Patience";
    // A game in progress; else the cards of one still on the table, just won (the win window)
    // or watched again.
    const bool tableShown = GameWatch::Active() || WindowsMenager::IsThisActiveWindow("WinGame");
    const int suits = General::ChosenGame() > 0 ? General::ChosenGame()
                      : tableShown              ? General::TableSuits()
                                                : 0;
    const char* variant = suits == 1   ? "one suit"
                          : suits == 2 ? "two suits"
                          : suits == 4 ? "four suits"
                                       : nullptr;
    if (!variant) return title;
    title += " \u2014 ";
    if (DealNumber::Current()) title += "deal " + std::to_string(*DealNumber::Current()) + ", ";
    return title + variant;
}
