// SPDX-License-Identifier: GPL-3.0-or-later
// game/assist/coach: the solver as a coach, on the table and in the windows. It binds the actions
// of the coach's buttons (back to where the game could be won, the unseen cards, the deal of the
// day, the grade choice, "Hints know the way"), takes the keys W, B and U on the table, and
// keeps its own marks up to date: the way-back button beside the status, one line of advice
// at the foot of the table, the outline of the move that lost the game, the deal of the day's
// date and streaks in the start window and the grade choice in the variant choice.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object_handle.h"

class Coach : public platform::Component {
  public:
    static constexpr platform::Color LostColour{1, 0.35f, 0.3f, 1};  // the lost move's outline

    // The line of advice at the foot of the table ("" when none), shown until the next action.
    static std::string& Notice();
    // The variant the deal-of-the-day question is about (0: none asked).
    static int& AskedDailySuits();

    void Awake() override;
    void Start() override;
    void Update() override;

    // The actions, also for tests and scripts.
    static void BackToWinnable();            // the table's button and the W key
    static void BackToWinnableFromWindow();  // the pause and game-over windows' button
    static void ShowBestMove();              // the B key
    static void ToggleUnseenCards();         // the U key and the panel itself
    static void UnseenCardsFromPause();
    static void PlayDailyDeal(int suits);  // asks first while a game is in progress
    static void SureForDailyDeal();
    static void ChooseGrade(int grade);  // 0 Any, 1 Easy, 2 Medium, 3 Hard
    static void ToggleHintsKnowTheWay();
    // A game was won: the deal of the day keeps its streak.
    static void GameWon();

    // Writes the coach's values into the active window (the way back's button, the deal of the
    // day, the grade choice); the window manager calls it as it makes a window, Update after.
    static void FillWindow();

  private:
    void ShowTableMarks();
    platform::ObjectHandle button_, notice_, lostOutline_, lostTargetOutline_;
    std::string shownNotice_;
    int noticeDepth_ = -1;  // the history depth the notice was given at
};
