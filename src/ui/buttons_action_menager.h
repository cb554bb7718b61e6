// SPDX-License-Identifier: GPL-3.0-or-later
// ui/buttons_action_menager: the actions of every button of the menus, the question windows,
// the settings window and the playing table. Its Awake binds them by name, so that a button
// of a window template calls its action through the runtime.
#pragma once

#include "game/game_changes.h"
#include "platform/component.h"

class ButtonsActionMenager : public platform::Component {
  public:
    void Awake() override;

    static void NewGame();
    static void SureForNewGame();
    static void AreYouSureNewGameFromGameOverWindow();
    static void ChoseColors(int Game);
    static void ContinueFromStartMenu();
    static void Continue();
    static void Pause();
    static void RestartWindowFromPause();
    static void Restart();
    // Asks before the game is given up (the pause window's Give up).
    static void GiveUpWindowFromPause();
    static void GiveUp();
    static void Menu();
    static void Abort();
    static void GameOver();
    static void Setting();
    static void MenuInSettings();
    static void ChoseBackground(int BackgroundNumber);
    static void ChoseBack(int BackNumber);
    static void ChangeVolume();
    static void ResetStatistics();
    static void YesReset();
    static void NoReset();
    static void HistoryBack();
    // The game-over window's Undo: takes the last step back and the game runs again.
    static void UndoFromGameOver();
    static void HintShow();
    // Asked first by the Hint button: true when it showed something itself (the coach's best
    // move); null: Hint shows the hint list alone.
    static GameChanges::Answer& HintFirst();
    static void ShowSolution();
    static void ToggleOnlyWinnableDeals();
    static void ToggleShowWinStatus();
    static void ChangeDemoPace();
    // Plays the last undone step again (the Redo button and its keys).
    static void HistoryRedo();
    // Opens the help window over where the player is, and closes it back to there.
    static void Help();
    static void CloseHelp();
    // The start window's Quit: ends the program as Ctrl+Q does, the game saved.
    static void Quit();
};
