// SPDX-License-Identifier: GPL-3.0-or-later
// ui/windows_menager: the menu, question and result windows. At most one window is active and
// at most one pop-up lies over it. A window is made hidden, behind the camera, and brought
// into view once no animation runs (or after a bounded wait); showing it stops game time.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_handle.h"
#include "ui/windows_menager_state.h"

// Waits for an amount of real time, which goes on while the time scale is 0.
class WaitForSecondsRealTime : public platform::WaitCondition {
  public:
    explicit WaitForSecondsRealTime(float time);
    bool KeepWaiting() override;
    double waitTime;
};

class WindowsMenager : public platform::Component {
  public:
    static platform::ObjectHandle& _ActiveWindow();
    static platform::ObjectHandle& _ActivePopUp();
    static WindowsMenager*& instance();
    static const platform::Vector3 HidenPosition;
    static const platform::Vector3 VisiblePosition;
    static const platform::Vector3 VisiblePopUpPosition;
    static int& NumberOfPerforms();
    // The last closed window that a way back leads to: the start, pause, game-over or win
    // window (questions and the variant choice are steps away from one of them); empty: none.
    static std::string& LastWindowName();
    // LastWindowName for a question asked by a key on the table: the way back is the game.
    static constexpr const char* TableWayBack = "(table)";
    static const platform::Color colorForNewHighScore;

    using WinResults = WindowsWinResults;
    static WinResults& LastWinResults();
    // What the win window says beside a value that is a record.
    static constexpr const char* NewBestScore = "New best score";
    static constexpr const char* NewBestTime = "New best time";
    static constexpr const char* FewestMovesYet = "Fewest moves yet";

    void Awake() override;

    static void OpenStartWindow();
    static void OpenSelectGameWindow() { Open("SelectGame"); }
    static void OpenAreYouSureNewGame() { Open("AreYouSureNewGame"); }
    static void OpenAreYouSureNewGameFromGameOver() { Open("AreYouSureNewGameFromGameOver"); }
    // The deal of the day asked for while a game is in progress.
    static void OpenAreYouSureDailyDeal() { Open("AreYouSureDailyDeal"); }
    static void OpenSureForRestartFromPause() { Open("SureForRestartFromPause"); }
    static void OpenSureForGiveUpFromPause() { Open("SureForGiveUpFromPause"); }
    static void OpenPauseWindow() { Open("Pause"); }
    static void OpenGameOverWindow() { Open("GameOver"); }
    // The game history (ui/history_window fills it).
    static void OpenHistoryWindow() { Open("History"); }
    // Opens "WinGame" with the results of the game just won (and keeps them).
    static void OpenWinGameWindow();
    // Closes the active window and opens LastWindowName again through its own opening, so it
    // shows what it showed before (statistics, the state of Continue, the results of a win).
    static void OpenLastWindow();
    // The help window, over the window in front or over the table; closing it goes back there
    // (to the table: the game runs on).
    static void OpenHelpWindow();
    static void CloseHelpWindow();
    static std::string& HelpCameFrom();  // the window's template name; empty: the table
    static void OpenSettingsWindow();
    static void CloseActiveWindow();
    static void PopUpResetStatistics();
    // Asks before going back `steps` steps to where a win is known (No is its default).
    static void PopUpSureForBackToWinnable(int steps);
    static void CloseActivePopUp();
    static void ShowWindow();
    // Fills the win window's results from the counters and the record flags, and keeps them.
    static void UpdateStatistics(platform::GameObject* StatisticsObject);
    static void ChangeTextColorForCurrentAndParent(platform::GameObject* current,
                                                   const platform::Color& color);
    static void Button_Deactivate(const std::string& name);
    // Titles the window shown now (the win window) "Solved by the demo".
    static void LabelSolvedByDemo();
    static bool IsThisActiveWindow(const std::string& name);
    // The template name of the active window, or "" (for tests and the script dump).
    static std::string ActiveWindowName();
    static std::string ActivePopUpName();

    // A part of the game that writes its values into a window as the window is made (before
    // it is shown), so that the window shows them from its first frame; added once.
    using WindowMade = void (*)();
    static void AddWindowMade(WindowMade call);

  private:
    // Closes the active window and creates template T hidden; false when T does not exist.
    static bool Create(const std::string& T);
    static void Open(const std::string& T);
    static void ShowRoutine();
    static void ShowWinResults(platform::GameObject* window, const WinResults& results);
};
