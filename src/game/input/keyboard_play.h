// SPDX-License-Identifier: GPL-3.0-or-later
// game/input/keyboard_play: play by keys. A focus moves between the ten columns and the stock; on
// a column it covers part of the top run (from its top card down to the lowest card that can
// be taken). Space or Return there presses the focused card as a tap would: it takes the run,
// or puts the taken run onto that column; on the stock it deals. The focus is shown only
// after a key was used and is hidden by the next pointer move.
#pragma once

class PlayingCard;

class KeyboardPlay {
  public:
    static constexpr int NoFocus = -1;
    static constexpr int Stock = 10;

    static int& Focus();       // NoFocus, a column 0 to 9, or Stock
    static int& LastColumn();  // the column the focus comes back to from the stock or from hiding
    static int& Depth();       // cards under the top card that the focus covers (clamped when read)

    // Focus on a column (0 to 9), covering its whole movable run.
    static void FocusColumn(int column);
    // Left (-1) or Right (+1), round the ten columns; from no focus to the last column.
    static void Step(int direction);
    // Tab: to the stock, and from it back to the last column.
    static void ToggleStock();
    // Up (+1) takes one card more of the run, Down (-1) one fewer.
    static void ChangeDepth(int delta);
    // Space or Return on the focus; false when nothing has the focus.
    static bool Activate();
    // The pointer moved: the focus goes until the next key.
    static void Hide();

    // The card the focus covers down to (a placeholder on an empty column), or null.
    static PlayingCard* FocusedCard();
    // How many cards of the column's top run can be taken (0 for an empty column).
    static int MovableCount(int column);
    // Presses the card's object as a tap would, through its press handlers.
    static void Press(PlayingCard* card);
};
