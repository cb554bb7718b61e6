// SPDX-License-Identifier: GPL-3.0-or-later
// game/assist/win_status: the status under the clock that says whether the game on the table can
// still be won: "Can be won", "Cannot be won", "Can't tell" (the solver gave up) or
// "Thinking…". It follows every move, deal and undo (through SolverLink), is hidden by a
// setting, and keeps the pause window's deal number and demo button up to date. It only ever
// shows what is known of the table on the screen: after a change to a table not answered yet it
// says "Thinking…", dimmed while the cards land and for the first ThinkingDelay of the search,
// so that answers that come quickly barely change the line.
#pragma once

#include <optional>
#include <string>

#include "platform/component.h"

class WinStatus : public platform::Component {
  public:
    static constexpr const char* CanBeWon = "Can be won";
    static constexpr const char* CannotBeWon = "Cannot be won";
    static constexpr const char* Thinking = "Thinking…";
    static constexpr const char* CantTell = "Can't tell";
    static constexpr float ThinkingDelay = 0.5f;  // seconds of the runtime's clock
    static constexpr float DimmedAlpha = 0.45f;   // of the line in the first moments of a search
    // The demo button of the pause window, by the status.
    static constexpr const char* ShowHowToWin = "Show how to win";
    static constexpr const char* StillThinking = "Still thinking";
    // When no thread could be started for the solver.
    static constexpr const char* NoSolver = "No solver: the system had no thread for it";
    static constexpr const char* NoWin = "This game cannot be won";
    static constexpr const char* NoWinFound = "No win found in the time allowed";

    // The status for the table now; "" when the setting hides it or no game is on the table.
    static std::string Text();
    // The line is dimmed: the present table waits for its answer, and an answer was shown for
    // the table before less than ThinkingDelay ago.
    static bool Dimmed();
    // The text of the demo button for the status now (it is pressable only with a win known).
    static std::string DemoButtonText();
    // "Deal 123456", with its grade when it has one ("Deal 123456 · Medium") and the date of a
    // deal of the day; "Deal number unknown" for a game saved before deals had numbers.
    static std::string DealText();

    void Update() override;

  private:
    std::optional<float> normalAlpha_;  // the label's own alpha, taken at its first update
};
