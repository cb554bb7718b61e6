// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows_menager.h"

#include <algorithm>

#include "game/game.h"
#include "game/timings.h"
#include "log/debug.h"
#include "platform/banner.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/statistics.h"
#include "scoring/time_menager.h"
#include "ui/deal_entry.h"
#include "ui/settings.h"
#include "ui/touch_words.h"

// Runs the life of the active window and of the pop-up over it, on state that the current Game
// holds and the accessors hand out. Create closes the old window, makes the new one at
// HidenPosition and lets other parts fill it; ShowRoutine then brings it into view and stops game
// time. What a window must show from its first frame is therefore written between Create and
// ShowWindow. Closing a window records its name if it is a way-back target, and OpenLastWindow
// reopens by that name.
platform::ObjectHandle& WindowsMenager::_ActiveWindow() {
    return Game::Current().windows._ActiveWindow;
}
platform::ObjectHandle& WindowsMenager::_ActivePopUp() {
    return Game::Current().windows._ActivePopUp;
}
WindowsMenager*& WindowsMenager::instance() {
    return Game::Current().windows.instance;
}
int& WindowsMenager::NumberOfPerforms() {
    return Game::Current().windows.NumberOfPerforms;
}
std::string& WindowsMenager::LastWindowName() {
    return Game::Current().windows.LastWindowName;
}
std::string& WindowsMenager::HelpCameFrom() {
    return Game::Current().windows.HelpCameFrom;
}
WindowsMenager::WinResults& WindowsMenager::LastWinResults() {
    return Game::Current().windows.LastWinResults;
}
const platform::Vector3 WindowsMenager::HidenPosition{0, 0, -20};
// WindowFocus::FrontWindow compares a window's z with this one exactly, so an active window at any
// other depth counts as not yet shown and gets no focus.
const platform::Vector3 WindowsMenager::VisiblePosition{0, 0, -4};
// Nearer the camera than VisiblePosition, so a pop-up lies in front of the active window.
const platform::Vector3 WindowsMenager::VisiblePopUpPosition{0, 0, -7};
const platform::Color WindowsMenager::colorForNewHighScore{1, 0.96f, 0, 1};

namespace {
platform::Scene& Scene() {
    return platform::Runtime::Get().scene();
}

// Cuts the object's name at its first '(', so "Pause(1)" gives "Pause"; a name without one is
// returned whole. A null object gives "", which callers read as no window.
std::string TemplateName(const platform::GameObject* object) {
    if (!object) return "";
    const std::string& name = object->name();
    return name.substr(0, name.find('('));
}

// The windows a question or the variant choice is reached from, and so leads back to.
// The variant in play (General::ChosenGame) and the banner (General::ShowBanner), read from
// the game object: the windows need no game controller.
int ChosenGame() {
    return Game::Current().general.ChosenGame;
}
void ShowBanner() {
    if (platform::BannerView* banner = Game::Current().general.Banner) banner->Show();
}

bool IsWayBackTarget(const std::string& name) {
    return name == "StartWindow" || name == "Pause" || name == "GameOver" || name == "WinGame";
}
}  // namespace

// Keeps the moment at which the wait ends rather than its length, so KeepWaiting is a single
// comparison with the clock.
WaitForSecondsRealTime::WaitForSecondsRealTime(float time)
    : waitTime(platform::Runtime::Get().realTime() + static_cast<double>(time)) {}

bool WaitForSecondsRealTime::KeepWaiting() {
    return platform::Runtime::Get().realTime() < waitTime;
}

// ShowRoutine runs its retries on this instance; while there is none, a window is shown at once
// and running animations are stopped.
void WindowsMenager::Awake() {
    instance() = this;
    NumberOfPerforms() = 0;
}

std::string WindowsMenager::ActiveWindowName() {
    return TemplateName(_ActiveWindow().get());
}
std::string WindowsMenager::ActivePopUpName() {
    return TemplateName(_ActivePopUp().get());
}

// The call gets no argument: a listener finds the new window through _ActiveWindow, which Create
// sets before it tells.
void WindowsMenager::AddWindowMade(WindowMade call) {
    Game::Current().changes.Listen(GameChange::WindowMade, call);
}

bool WindowsMenager::Create(const std::string& T) {
    // Closing comes before the template check, so the old window's name is recorded for the way
    // back, and a missing template leaves no window active.
    CloseActiveWindow();
    if (!Scene().HasTemplate(T)) {
        Debug::LogError("ERROR: there is no window template " + T);
        return false;
    }
    _ActiveWindow() = Scene().Instantiate(T, HidenPosition);
    if (T == "SelectGame") DealEntry::MarkLastVariant(_ActiveWindow().get());
    TouchWords::Fill(_ActiveWindow().get());
    Game::Current().changes.Tell(GameChange::WindowMade);  // parts that fill it from the start
    return true;
}

void WindowsMenager::Open(const std::string& T) {
    if (Create(T)) ShowWindow();
}

void WindowsMenager::OpenStartWindow() {
    if (IsThisActiveWindow("StartWindow")) return;
    if (!Create("StartWindow")) return;
    // Continue needs a game to return to, and a ChosenGame of 0 or less means there is none. The
    // button exists only after Create, and is set before the window is shown.
    if (ChosenGame() <= 0) Button_Deactivate("Continue");
    Statistics::All();
    ShowWindow();
}

void WindowsMenager::OpenWinGameWindow() {
    if (!Create("WinGame")) return;
    UpdateStatistics(_ActiveWindow().get());
    ShowWindow();
}

void WindowsMenager::OpenLastWindow() {
    // A copy, because CloseActiveWindow overwrites LastWindowName when the window it closes is
    // itself a way-back target.
    const std::string last = LastWindowName();
    CloseActiveWindow();
    if (last.empty()) return;
    if (last == TableWayBack) {
        // Cleared so that the marker serves one return only; a later way back must not lead to the
        // table by mistake.
        LastWindowName().clear();
        if (ChosenGame() > 0) {
            TimeMenager::ResumeTimer();
            ShowBanner();
        } else {
            OpenStartWindow();
        }
    } else if (last == "StartWindow") {
        OpenStartWindow();
    } else if (last == "Pause") {
        OpenPauseWindow();
    } else if (last == "GameOver") {
        OpenGameOverWindow();
    } else if (last == "WinGame") {
        if (!Create("WinGame")) return;
        // Shows the kept results instead of calling UpdateStatistics, which would read the
        // counters and record flags anew and reset byDemo.
        ShowWinResults(_ActiveWindow().get(), LastWinResults());
        if (LastWinResults().byDemo) LabelSolvedByDemo();
        ShowWindow();
    } else {
        Open(last);
    }
}

void WindowsMenager::OpenHelpWindow() {
    if (IsThisActiveWindow("Help")) return;
    // Read before Open, since Create closes the window whose name is needed. With no active window
    // it is empty, which means the table.
    HelpCameFrom() = ActiveWindowName();
    Open("Help");
}

void WindowsMenager::CloseHelpWindow() {
    if (!IsThisActiveWindow("Help")) return;
    // Copied before the clear, as HelpCameFrom returns a reference to the stored string.
    const std::string back = HelpCameFrom();
    HelpCameFrom().clear();
    // The start window goes through its own opening so that the state of Continue is worked out
    // again.
    if (back == "StartWindow") {
        OpenStartWindow();
    } else if (!back.empty()) {
        Open(back);
    } else {
        CloseActiveWindow();
        if (ChosenGame() > 0) {
            TimeMenager::ResumeTimer();
            ShowBanner();
        }
    }
}

void WindowsMenager::OpenSettingsWindow() {
    // The settings window has its own handle in Settings, not _ActiveWindow, so the active window
    // must be closed here; that also records its name for the way back.
    CloseActiveWindow();
    Settings::InitWindow();
}

void WindowsMenager::CloseActiveWindow() {
    platform::GameObject* window = _ActiveWindow().get();
    if (!window) return;
    // Other names leave the record alone. Pause closed for SureForGiveUpFromPause stores "Pause";
    // closing the question changes nothing, so OpenLastWindow still leads to Pause.
    if (const std::string name = TemplateName(window); IsWayBackTarget(name))
        LastWindowName() = name;
    Scene().Destroy(window);
    _ActiveWindow() = nullptr;
}

void WindowsMenager::PopUpResetStatistics() {
    CloseActivePopUp();
    if (!Scene().HasTemplate("AreYouSureRestartAllStatistics")) {
        Debug::LogError("ERROR: there is no window template AreYouSureRestartAllStatistics");
        return;
    }
    // Pop-ups skip ShowRoutine: they are made in view at once, without waiting for animations and
    // without touching the time scale.
    _ActivePopUp() = Scene().Instantiate("AreYouSureRestartAllStatistics", VisiblePopUpPosition);
}

void WindowsMenager::PopUpSureForBackToWinnable(int steps) {
    CloseActivePopUp();
    const char* name = "SureForBackToWinnable";
    if (!Scene().HasTemplate(name)) {
        Debug::LogError(std::string("ERROR: there is no window template ") + name);
        return;
    }
    _ActivePopUp() = Scene().Instantiate(name, VisiblePopUpPosition);
    // The count goes into the label of the object named Text0: 1 gives "A win is known 1 step
    // back.", 3 gives "A win is known 3 steps back."
    for (platform::GameObject* o : _ActivePopUp().get()->Hierarchy())
        if (o->name() == "Text0")
            if (auto* label = o->GetComponent<platform::TextLabel>())
                label->text = "A win is known " + std::to_string(steps) +
                              (steps == 1 ? " step back." : " steps back.");
    Scene().MarkChanged();
}

void WindowsMenager::CloseActivePopUp() {
    if (platform::GameObject* popUp = _ActivePopUp().get()) Scene().Destroy(popUp);
    _ActivePopUp() = nullptr;
}

void WindowsMenager::ShowWindow() {
    ShowRoutine();
}

void WindowsMenager::ShowRoutine() {
    platform::Runtime& rt = platform::Runtime::Get();
    const int n = rt.animations().Count();
    // While animations run, calls that find the count at 0 to 27 each put the showing off by one
    // step, 28 waits in all; the next call finds 28 and shows the window regardless.
    if (n >= 1 && NumberOfPerforms() <= 27 && instance() && instance()->gameObject()) {
        ++NumberOfPerforms();
        // The wait must use real time: the time scale can still be 0 from a window shown before,
        // since closing a window does not restore it.
        instance()->StartRoutine(std::make_unique<WaitForSecondsRealTime>(timings::WindowWaitStep),
                                 [] { ShowWindow(); });
        return;
    }
    // Looked up anew on each try, so a window that replaced the first during the wait is the one
    // shown, and if it was closed, game time is not stopped.
    platform::GameObject* window = _ActiveWindow().get();
    if (!window) return;
    window->SetPosition(VisiblePosition);
    rt.SetTimeScale(0);
    NumberOfPerforms() = 0;
    // Reached with animations still running only when the waits are used up or there is no
    // instance to wait on.
    if (n >= 1) rt.animations().StopAll();
}

// Takes a snapshot as text and flags, so OpenLastWindow can show the same win again later. A null
// object returns before the kept results are touched.
void WindowsMenager::UpdateStatistics(platform::GameObject* StatisticsObject) {
    if (!StatisticsObject) return;
    LastWinResults().score = std::to_string(PointsMenager::Value());
    LastWinResults().time = TimeMenager::GetGameTime();
    LastWinResults().moves = std::to_string(MovesMenager::Value());
    LastWinResults().pointRecord = Statistics::NewHighScorePoint();
    LastWinResults().timeRecord = Statistics::NewHighScoreTime();
    LastWinResults().moveRecord = Statistics::NewHighScoreMove();
    LastWinResults().byDemo = false;  // the demo's win says so after this (General::WinGame)
    ShowWinResults(StatisticsObject, LastWinResults());
}

// Matches objects by name throughout the window, so the template may arrange them freely; names it
// lacks are simply not filled.
void WindowsMenager::ShowWinResults(platform::GameObject* window, const WinResults& results) {
    if (!window) return;
    for (platform::GameObject* object : window->Hierarchy()) {
        const std::string& name = object->name();
        auto setText = [&](const std::string& text) {
            if (auto* label = object->GetComponent<platform::TextLabel>()) label->text = text;
        };
        if (name == "highscorecup") {
            // The cup is only switched on here; without a record it stays as the template made it.
            // Both picture kinds are tried, as the object may carry either.
            if (results.pointRecord || results.timeRecord || results.moveRecord) {
                if (auto* image = object->GetComponent<platform::Image>()) image->enabled = true;
                if (auto* sprite = object->GetComponent<platform::SpriteRenderer>())
                    sprite->enabled = true;
            }
        } else if (name == "ScoreValue") {
            setText(results.score);
            if (results.pointRecord)
                ChangeTextColorForCurrentAndParent(object, colorForNewHighScore);
        } else if (name == "TimeValue") {
            setText(results.time);
            if (results.timeRecord)
                ChangeTextColorForCurrentAndParent(object, colorForNewHighScore);
        } else if (name == "ScoreRecord") {
            // Without a record the text is emptied, so nothing from the template remains beside
            // the value.
            setText(results.pointRecord ? NewBestScore : "");
        } else if (name == "TimeRecord") {
            setText(results.timeRecord ? NewBestTime : "");
        } else if (name == "MovesRecord") {
            setText(results.moveRecord ? FewestMovesYet : "");
        } else if (name == "MovesValue") {
            setText(results.moves);
            if (results.moveRecord)
                ChangeTextColorForCurrentAndParent(object, colorForNewHighScore);
        }
    }
    Scene().MarkChanged();
}

// Reaches one level up only, to the direct parent, so a label the value hangs under takes the
// record colour too; either object may lack a label.
void WindowsMenager::ChangeTextColorForCurrentAndParent(platform::GameObject* current,
                                                        const platform::Color& color) {
    if (!current) return;
    if (auto* label = current->GetComponent<platform::TextLabel>()) label->color = color;
    if (current->parent())
        if (auto* label = current->parent()->GetComponent<platform::TextLabel>())
            label->color = color;
}

void WindowsMenager::Button_Deactivate(const std::string& name) {
    if (!_ActiveWindow()) return;
    // The search covers the scene, not just the active window, so the name should belong to one
    // object only.
    if (platform::GameObject* object = Scene().Find(name))
        if (auto* button = object->GetComponent<platform::Button>()) button->interactable = false;
    Scene().MarkChanged();
}

// Changes only the window that exists now; a win window made again has the template's title, so
// OpenLastWindow calls this again when byDemo is set.
void WindowsMenager::LabelSolvedByDemo() {
    platform::GameObject* window = _ActiveWindow().get();
    if (!window) return;
    for (platform::GameObject* object : window->Hierarchy()) {
        if (object->name() != "Title") continue;
        if (auto* label = object->GetComponent<platform::TextLabel>())
            label->text = "Solved by the demo";
    }
    Scene().MarkChanged();
}

bool WindowsMenager::IsThisActiveWindow(const std::string& name) {
    platform::GameObject* window = _ActiveWindow().get();
    // A match anywhere in the object's name counts, so "SureForRestartFromPause" also answers to
    // "Pause"; ActiveWindowName gives the exact template name.
    return window && window->name().find(name) != std::string::npos;
}
