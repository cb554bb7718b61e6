// SPDX-License-Identifier: GPL-3.0-or-later
// cards/playing_card_state: what the card records share (the move and win in progress, the removed
// suits, the names of the back and placeholder templates), held by the game object. Includes no
// game class.
#pragma once

#include <string>

struct PlayingCardState {
    bool anomalies = false;
    bool DelayON = false;  // the deal's cards fly one after the other
    float ValueForDelay = 0;
    int num = 0;                  // the number the next card record gets
    std::string _back;            // the card back's template name
    std::string Bottom;           // the placeholder's template name
    int GatherCounter = 0;        // the suits removed so far
    bool MoveInProgress = false;  // a player's move is being carried out
    bool WinPending = false;      // a win waits until the move is counted
    bool OpeningFlightsWatched = false;
};
