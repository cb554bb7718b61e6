// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/buttons_action_menager.h"

#include "cards/playing_card.h"
#include "game/assist/solver_answer.h"
#include "game/controller/general.h"
#include "game/demo/demo.h"
#include "game/game.h"
#include "hints/hint.h"
#include "history/history.h"
#include "layout/refresh_cards_positions.h"
#include "log/debug.h"
#include "platform/runtime.h"
#include "save/preferences.h"
#include "scoring/statistics.h"
#include "scoring/time_menager.h"
#include "ui/audio_menager.h"
#include "ui/deal_entry.h"
#include "ui/preference_toggles.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

// Turns button presses into calls on the game, the windows, the settings and the timer. Awake
// registers the actions with the runtime by name, and a pressed button reaches its static method
// through that name. Many actions play the click, change the window or the game, and show or hide
// the banner to suit what is then on the screen. Pause, undo, redo and hint belong to the table
// and do nothing unless General::TableTakesPresses() agrees. The methods keep no state of their
// own, which is why they can all be static apart from Awake.
GameChanges::Answer& ButtonsActionMenager::HintFirst() {
    return Game::Current().changes.hintFirst;
}

// The strings are the link between a button and its method: when one is changed here, the buttons
// that carry the old name no longer reach their action.
void ButtonsActionMenager::Awake() {
    platform::Runtime& rt = platform::Runtime::Get();
    // For actions without a parameter; an argument carried by the button is dropped.
    auto plain = [&rt](const char* name, void (*action)()) {
        rt.RegisterButtonAction(name, [action](std::optional<int>) { action(); });
    };
    // For actions that take a number; a button without an argument passes 0, so each of these
    // methods has to cope with 0.
    auto numbered = [&rt](const char* name, void (*action)(int)) {
        rt.RegisterButtonAction(
            name, [action](std::optional<int> argument) { action(argument.value_or(0)); });
    };
    plain("NewGame", NewGame);
    plain("SureForNewGame", SureForNewGame);
    plain("AreYouSureNewGameFromGameOverWindow", AreYouSureNewGameFromGameOverWindow);
    numbered("ChoseColors", ChoseColors);
    plain("ContinueFromStartMenu", ContinueFromStartMenu);
    plain("Continue", Continue);
    plain("Pause", Pause);
    plain("RestartWindowFromPause", RestartWindowFromPause);
    plain("Restart", Restart);
    plain("GiveUpWindowFromPause", GiveUpWindowFromPause);
    plain("GiveUp", GiveUp);
    plain("Menu", Menu);
    plain("Abort", Abort);
    plain("GameOver", GameOver);
    plain("Setting", Setting);
    plain("MenuInSettings", MenuInSettings);
    numbered("ChoseBackground", ChoseBackground);
    numbered("ChoseBack", ChoseBack);
    plain("ChangeVolume", ChangeVolume);
    plain("ResetStatistics", ResetStatistics);
    plain("YesReset", YesReset);
    plain("NoReset", NoReset);
    plain("HistoryBack", HistoryBack);
    plain("HistoryRedo", HistoryRedo);
    plain("UndoFromGameOver", UndoFromGameOver);
    plain("HintShow", HintShow);
    plain("ShowSolution", ShowSolution);
    plain("ToggleOnlyWinnableDeals", ToggleOnlyWinnableDeals);
    plain("ToggleShowWinStatus", ToggleShowWinStatus);
    plain("ChangeDemoPace", ChangeDemoPace);
    // This action has no method of its own. The lambda captures nothing, so it converts to the
    // plain function pointer the helper takes.
    plain("ChangeAnimationSpeed", [] {
        AudioMenager::Buttons();
        PreferenceToggles::ChangeAnimationSpeed();
    });
    plain("Help", Help);
    plain("Quit", Quit);
    plain("CloseHelp", CloseHelp);
}

// With no game chosen (0 or less) there is nothing to lose and the variant choice opens at once;
// otherwise the player is asked first.
void ButtonsActionMenager::NewGame() {
    Debug::Log("New Game");
    AudioMenager::Buttons();
    General::HideBanner();
    if (General::ChosenGame() <= 0)
        WindowsMenager::OpenSelectGameWindow();
    else
        WindowsMenager::OpenAreYouSureNewGame();
}

void ButtonsActionMenager::SureForNewGame() {
    AudioMenager::Buttons();
    WindowsMenager::OpenSelectGameWindow();
}

void ButtonsActionMenager::AreYouSureNewGameFromGameOverWindow() {
    AudioMenager::Buttons();
    WindowsMenager::OpenAreYouSureNewGameFromGameOver();
}

// The parameter hides the class Game, hence the ::Game further down. Commit has to come before
// NewGame, since it turns the typed number into the requested deal.
void ButtonsActionMenager::ChoseColors(int Game) {
    AudioMenager::Buttons();
    WindowsMenager::CloseActiveWindow();
    DealEntry::Commit();
    // Only 1, 2 and 4 are remembered, and only when the variant changes. With 2 stored, a press of
    // 4 stores 4 and saves; the next press of 4 skips the save.
    if ((Game == 1 || Game == 2 || Game == 4) && Game != DealEntry::LastVariant()) {
        DealEntry::LastVariant() = Game;
        Preferences::Save();  // kept for the next run (preferences.xml)
    }
    ::Game::Current().NewGame(Game);
    General::ShowBanner();
}

// With no chosen game the press is ignored, without a click. Otherwise the hint is refreshed last,
// after Continue has laid out a loaded board.
void ButtonsActionMenager::ContinueFromStartMenu() {
    if (General::ChosenGame() < 1) return;
    Continue();
    Hint::Refresh();
}

void ButtonsActionMenager::Continue() {
    AudioMenager::Buttons();
    WindowsMenager::CloseActiveWindow();
    TimeMenager::ResumeTimer();
    General::ShowBanner();
    // The flag works once: it is cleared here, so the board is laid out again on the first
    // Continue after a load and not on later ones.
    if (General::GameWasLoaded()) {
        Debug::Log("RefreshBoard");
        General::GameWasLoaded() = false;
        RefreshCardsPositions::AllBoard();
    }
    // Checked after the layout above, so a repair works on the cards as they have just been
    // placed.
    if (PlayingCard::anomalies()) PlayingCard::Repairer();
}

void ButtonsActionMenager::Pause() {
    // A table button: it pauses a game being played, not a won one or one behind a window.
    if (!General::TableTakesPresses()) return;
    AudioMenager::Buttons();
    General::HideBanner();
    WindowsMenager::OpenPauseWindow();
}

void ButtonsActionMenager::RestartWindowFromPause() {
    AudioMenager::Buttons();
    WindowsMenager::OpenSureForRestartFromPause();
}

void ButtonsActionMenager::Restart() {
    AudioMenager::Buttons();
    Game::Current().Restart();
    General::ShowBanner();
}

void ButtonsActionMenager::GiveUpWindowFromPause() {
    AudioMenager::Buttons();
    WindowsMenager::OpenSureForGiveUpFromPause();
}

void ButtonsActionMenager::GiveUp() {
    Game::Current().GiveUp();
    AudioMenager::Buttons();
    WindowsMenager::OpenStartWindow();
    General::HideBanner();
}

void ButtonsActionMenager::Menu() {
    AudioMenager::Buttons();
    WindowsMenager::OpenStartWindow();
    General::HideBanner();
}

void ButtonsActionMenager::Abort() {
    AudioMenager::Buttons();
    WindowsMenager::OpenLastWindow();
}

void ButtonsActionMenager::GameOver() {
    AudioMenager::Buttons();
    WindowsMenager::OpenGameOverWindow();
}

void ButtonsActionMenager::Setting() {
    AudioMenager::Buttons();
    WindowsMenager::OpenSettingsWindow();
}

void ButtonsActionMenager::MenuInSettings() {
    AudioMenager::Buttons();
    Settings::CloseWindow();
    WindowsMenager::OpenStartWindow();
}

// Any number other than 1 and 2, including the 0 of a button without an argument, chooses violet.
void ButtonsActionMenager::ChoseBackground(int BackgroundNumber) {
    AudioMenager::Buttons();
    if (BackgroundNumber == 1)
        Settings::ChangeBackgroud_Green();
    else if (BackgroundNumber == 2)
        Settings::ChangeBackgroud_Blue();
    else
        Settings::ChangeBackgroud_Violet();
}

// As with the backgrounds, the last branch takes every other number: 3 and 0 both give purple.
void ButtonsActionMenager::ChoseBack(int BackNumber) {
    AudioMenager::Buttons();
    if (BackNumber == 1)
        Settings::ChangeBack_Red();
    else if (BackNumber == 2)
        Settings::ChangeBack_Blue();
    else
        Settings::ChangeBack_Purple();
}

// The click comes last here, unlike in the other settings actions, so that it is requested under
// the new volume setting.
void ButtonsActionMenager::ChangeVolume() {
    Settings::ChangeVolume();
    Settings::VolumeButtonUpdateImage();
    AudioMenager::Buttons();
}

void ButtonsActionMenager::ResetStatistics() {
    AudioMenager::Buttons();
    WindowsMenager::PopUpResetStatistics();
}

void ButtonsActionMenager::YesReset() {
    AudioMenager::Buttons();
    Statistics::ResetStatistics();
    WindowsMenager::CloseActivePopUp();
    Statistics::All();  // the panels under the pop-up show the emptied statistics at once
}

void ButtonsActionMenager::NoReset() {
    AudioMenager::Buttons();
    WindowsMenager::CloseActivePopUp();
}

// Plays no button click itself, in contrast to UndoFromGameOver, which closes a window as well.
void ButtonsActionMenager::HistoryBack() {
    if (!General::TableTakesPresses()) return;
    Debug::Log("HistoryBack");
    Game::Current().Undo();
}

// The table takes no presses behind a window, so this action has its own guard: a chosen game and
// at least one step to take back. The window is closed and the timer resumed before the undo, so
// the step is taken back in a game that is running again.
void ButtonsActionMenager::UndoFromGameOver() {
    if (General::ChosenGame() <= 0 || History::StepsHistory().empty()) return;
    AudioMenager::Buttons();
    WindowsMenager::CloseActiveWindow();
    TimeMenager::ResumeTimer();
    General::ShowBanner();
    Debug::Log("HistoryBack from the game-over window");
    Game::Current().Undo();
}

void ButtonsActionMenager::HintShow() {
    if (!General::TableTakesPresses()) return;
    // The first parentheses fetch the stored function and the second call it. When it is null, or
    // returns false, the press goes on to the ordinary hint.
    if (HintFirst() && HintFirst()()) return;  // "Hints know the way": the found win's next move
    Hint::Show();
}

void ButtonsActionMenager::HistoryRedo() {
    if (!General::TableTakesPresses()) return;
    Debug::Log("HistoryRedo");
    Game::Current().Redo();
}

// Without a General object only the click is played and the program goes on.
void ButtonsActionMenager::Quit() {
    AudioMenager::Buttons();
    if (General::Me()) General::Me()->CloseAplication();  // saved as on closing the window
}

void ButtonsActionMenager::Help() {
    AudioMenager::Buttons();
    // From the table (no window shown): the banner goes, and so does a hint's endless pulse,
    // which would hold the help window back for seconds.
    if (!WindowsMenager::_ActiveWindow()) {
        General::HideBanner();
        Hint::Deselect();
    }
    WindowsMenager::OpenHelpWindow();
}

void ButtonsActionMenager::CloseHelp() {
    AudioMenager::Buttons();
    WindowsMenager::CloseHelpWindow();
}

// With no chosen game, or any status other than Winnable, the press is ignored without a click.
// The demo starts last, when the window is closed and the timer runs again.
void ButtonsActionMenager::ShowSolution() {
    // Pressable only while a solution is known; the pause window is left as Continue leaves it.
    if (General::ChosenGame() <= 0 || solver_answer::Status() != SolverAnswer::Winnable) return;
    AudioMenager::Buttons();
    WindowsMenager::CloseActiveWindow();
    TimeMenager::ResumeTimer();
    General::ShowBanner();
    Demo::Play();
}

void ButtonsActionMenager::ToggleOnlyWinnableDeals() {
    AudioMenager::Buttons();
    PreferenceToggles::ToggleOnlyWinnableDeals();
}

void ButtonsActionMenager::ChangeDemoPace() {
    AudioMenager::Buttons();
    PreferenceToggles::ChangeDemoPace();
}

void ButtonsActionMenager::ToggleShowWinStatus() {
    AudioMenager::Buttons();
    PreferenceToggles::ToggleShowWinStatus();
}
