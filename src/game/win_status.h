// SPDX-License-Identifier: GPL-3.0-or-later
// game/win_status: the status under the clock that says whether the game on the table can
// still be won: "Can be won", "Cannot be won" or "Thinking…". It follows every move, deal
// and undo (through SolverLink), is hidden by a setting, and keeps the pause window's deal
// number and demo button up to date.
#pragma once

#include <string>

#include "platform/component.h"

class WinStatus : public platform::Component {
  public:
    static constexpr const char* CanBeWon = "Can be won";
    static constexpr const char* CannotBeWon = "Cannot be won";
    static constexpr const char* Thinking = "Thinking…";
    // The demo button of the pause window, by the status.
    static constexpr const char* ShowHowToWin = "Show how to win";
    static constexpr const char* StillThinking = "Still thinking";
    // When no thread could be started for the solver.
    static constexpr const char* NoSolver = "No solver: the system had no thread for it";
    static constexpr const char* NoWin = "This game cannot be won";

    // The status for the table now; "" when the setting hides it or no game is on the table.
    static std::string Text();
    // The text of the demo button for the status now (it is pressable only with a win known).
    static std::string DemoButtonText();
    // "Deal 123456", with its grade when it has one ("Deal 123456 · Medium") and the date of a
    // deal of the day; "Deal number unknown" for a game saved before deals had numbers.
    static std::string DealText();

    void Update() override;
};
