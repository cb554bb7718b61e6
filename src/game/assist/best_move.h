// SPDX-License-Identifier: GPL-3.0-or-later
// game/assist/best_move: the next move of the win the solver found from the table. With the
// preference "Hints know the way" on and the status "Can be won", the first Hint after a
// change shows that move, outlined as hints are (a deal points at the stock); further presses
// go on through the hint list as before. The B key shows it whatever the preference, or says
// why it cannot.
#pragma once

#include <optional>
#include <string>

#include "solver/position.h"

class BestMove {
  public:
    static constexpr const char* StillThinking = "Still thinking";
    static constexpr const char* CannotBeWon = "This game cannot be won";
    // Said when the status line already says "Can be won" but the move is not known yet (the
    // answer for this very table is on its way): the move is shown as soon as it comes.
    static constexpr const char* MoveComing = "Can be won: the move comes in a moment";

    // The next move of the found win; none unless the status is "Can be won".
    static std::optional<solver::Move> Known();
    // Outlines the move as the hint shown (the stock for a deal), with the hint's sound; it
    // counts as a hint used.
    static void Show(const solver::Move& move);
    // The Hint button's first say: with the preference on, a win known and no hint shown since
    // the table last changed, shows the best move; true when it did (the hint list then waits
    // for the next press).
    static bool OnHintPress();
    // The B key: shows the best move and returns ""; or returns why not, in the words of the
    // status line (MoveComing, CannotBeWon, StillThinking).
    static std::string Press();
};
