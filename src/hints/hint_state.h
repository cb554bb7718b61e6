// SPDX-License-Identifier: GPL-3.0-or-later
// hints/hint_state: the useful moves found for the table and the tables of the game's line of
// play, kept by the game object (Hint finds and shows the moves). Includes no game class.
#pragma once

#include <cstdint>
#include <vector>

class PlayingCard;

class HintElement {
  public:
    HintElement(PlayingCard* what, PlayingCard* where) : what_(what), where_(where) {}
    // The top card of the source column, and of the target column (or its placeholder).
    PlayingCard* What() const { return what_; }
    PlayingCard* Where() const { return where_; }

  private:
    PlayingCard* what_;
    PlayingCard* where_;
};

struct HintState {
    std::vector<HintElement> AllElements;  // the suggestions of the table, in the order shown
    int index = 0;                         // the next one Show shows
    bool SomeElementActive = false;        // one is outlined now
    bool NoUsefulMoveShown = false;        // "No useful move found" is said until the next change
    // The tables of the line of play as keys: entry d is the table after d steps of the undo
    // history (0: none known at that depth).
    std::vector<std::uint64_t> SeenTables;
    std::uint64_t searches = 0;  // the suggestions computed so far (Refresh), for tests
};
