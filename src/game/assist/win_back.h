// SPDX-License-Identifier: GPL-3.0-or-later
// game/assist/win_back: back to where the game could still be won. It follows the table along the
// undo history (one position per step, as the game reached it, with what the solver said of
// each). Once the status says "Cannot be won" (proved), it searches the earlier positions,
// newest first, on a thread of its own with a budget, for the latest one from which a win is
// found and replayed: back by strides that double until a win is found, then halving the gap
// to the oldest position tried without one; positions the solver already answered are not
// searched again. A pass that finds no win is followed by one with twice the time a position. Going
// back is Undo pressed that many times (counted as undos; Redo brings the steps back), and
// the step after that position is named as the one that lost the game until the next action.
// Winnability only falls along a game (a position after a lost one is lost), so the answer is
// the border between the won-from and the lost positions; when the budget runs out before the
// search reaches it, the newest position already known to be won from is taken.
// The frame loop never waits for the search: a press before the answer goes back once it is
// there. No position is called winnable unless a win from it was replayed.
#pragma once

#include <optional>
#include <string>

#include "game/assist/coach_state.h"
#include "solver/position.h"

class PlayingCard;

class WinBack {
  public:
    enum class State {
        Idle,        // nothing to look for: the table can be won, or the status is open
        Searching,   // the table is lost; earlier positions are being tried
        Found,       // an earlier position was won from (and replayed); newer ones may
                     // still be tried (see Settled)
        NoneInTime,  // no earlier position could be won within the budget
    };
    static constexpr const char* ButtonText = "Back to where it could be won";
    static constexpr const char* SearchingText = "Looking for where it could still be won…";
    static constexpr const char* NoneInTimeText = "No earlier position could be won in time";
    static constexpr const char* NothingLostText = "This game can still be won";

    using Budget = WinBackBudget;
    static Budget& Limits();

    // The step that lost the game, after going back: the first step from the position it
    // went back to.
    struct LostMove {
        int step = 0;  // its number in the game's history, counting from 1
        solver::Move move;
        int movedCards = 0;  // for a move: how many cards it moved
        // "This move lost the game: 7♠ from column 3 onto 8♥" when the position after it was
        // proved lost (the move is outlined); else no move is blamed, and the text says how far
        // back the newest position with a known win was: "Went back 12 steps to where a win is
        // known".
        std::string text;
        bool proved = false;  // the position after the step was proved lost
    };
    // Going back more steps than this asks first (the question "SureForBackToWinnable");
    // tests lower it.
    static int& AskAbove();

    // Once a frame, after the solver's status is up to date: follows the table, starts and
    // drives the search, and goes back when a press waits for the answer.
    static void Update();
    static State Status();
    // The table offers the way back: a game on it, proved lost, with earlier positions.
    static bool Offered();
    // The button and the W key: goes back when the search has settled, else as soon as it
    // settles. Returns what the player is told now ("" when it went back: the lost move is
    // named then).
    static std::string Press();
    // The question's Yes: goes back as far as it asked about.
    static void Confirm();
    // How many steps back the position found lies; 0 when none is found.
    static int StepsBack();
    // The step that lost the game while the table still stands where it went back to.
    static std::optional<LostMove> Lost();
    // The card at the foot of the lost move's run and the card it went onto (or the empty
    // column's placeholder); nulls for a deal or with no lost move shown.
    static std::pair<PlayingCard*, PlayingCard*> LostMoveCards();
    // The depth (history steps) of the position found; -1 unless Found.
    static int FoundDepth();
    // Seconds from the proof of the loss to the first answer (the first position won from, or
    // NoneInTime) of the last search; -1 while none was answered.
    static double AnswerSeconds();
    // The search has ended: on the newest position won from that it could find, or on none.
    static bool Settled();
    // Seconds from the proof of the loss to the end of the search; -1 before.
    static double SettledSeconds();
    // The search runs on its thread, or will once the table has rested.
    static bool Busy();
    // How many positions were handed to the search's thread in this game so far.
    static int Searches();
};
