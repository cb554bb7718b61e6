// ui/windows_menager: the menu, question and result windows. At most one window is active and
// at most one pop-up lies over it. A window is made hidden, behind the camera, and brought
// into view once no animation runs (or after a bounded wait); showing it stops game time.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_handle.h"

// Waits for an amount of real time, which goes on while the time scale is 0.
class WaitForSecondsRealTime : public platform::WaitCondition {
public:
    explicit WaitForSecondsRealTime(float time);
    bool KeepWaiting() override;
    double waitTime;
};

class WindowsMenager : public platform::Component {
public:
    static platform::ObjectHandle _ActiveWindow;
    static platform::ObjectHandle _ActivePopUp;
    static WindowsMenager* instance;
    static const platform::Vector3 HidenPosition;
    static const platform::Vector3 VisiblePosition;
    static const platform::Vector3 VisiblePopUpPosition;
    static int NumberOfPerforms;
    static std::string LastWindowName;  // empty: none
    static const platform::Color colorForNewHighScore;

    void Awake() override;

    static void OpenStartWindow();
    static void OpenSelectGameWindow() { Open("SelectGame"); }
    static void OpenAreYouSureNewGame() { Open("AreYouSureNewGame"); }
    static void OpenAreYouSureNewGameFromGameOver() { Open("AreYouSureNewGameFromGameOver"); }
    static void OpenSureForRestartFromPause() { Open("SureForRestartFromPause"); }
    static void OpenPauseWindow() { Open("Pause"); }
    static void OpenGameOverWindow() { Open("GameOver"); }
    static void OpenWinGameWindow();
    static void OpenLastWindow();
    // The help window, over the window in front or over the table; closing it goes back there
    // (to the table: the game runs on).
    static void OpenHelpWindow();
    static void CloseHelpWindow();
    static std::string HelpCameFrom;  // the window's template name; empty: the table
    static void OpenSettingsWindow();
    static void CloseActiveWindow();
    static void PopUpResetStatistics();
    static void CloseActivePopUp();
    static void ShowWindow();
    static void UpdateStatistics(platform::GameObject* StatisticsObject);
    static void ChangeTextColorForCurrentAndParent(platform::GameObject* current, const platform::Color& color);
    static void Button_Deactivate(const std::string& name);
    static bool IsThisActiveWindow(const std::string& name);
    // The template name of the active window, or "" (for tests and the script dump).
    static std::string ActiveWindowName();
    static std::string ActivePopUpName();

    static void ResetState();

private:
    // Closes the active window and creates template T hidden; false when T does not exist.
    static bool Create(const std::string& T);
    static void Open(const std::string& T);
    static void ShowRoutine();
};
