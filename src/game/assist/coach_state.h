// SPDX-License-Identifier: GPL-3.0-or-later
// game/assist/coach_state: what the coach keeps (its line of advice, the way back's search and
// budget, the best move's outline, the unseen cards' panel), held by the game object (Coach,
// WinBack, BestMove and UnseenCards act on it). Includes no game class: the search is made by
// win_back.cpp, which knows it and hands it the deleter that goes with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace win_back_search {
struct Back;
// Set by the part that makes the search, so that the game object, below it, drops it without
// calling up into it.
struct BackDeleter {
    void (*destroy)(Back*) = nullptr;
    void operator()(Back* back) const { destroy(back); }
};
}  // namespace win_back_search

// The way back's time budget (WinBack::Budget).
struct WinBackBudget {
    double perPositionSeconds = 0.15;         // one earlier position, all searches together, in
                                              // the first pass; one not settled in it counts as
                                              // not won, and each further pass (when a pass found
                                              // no win) gives those twice the time
    double fourSuitPerPositionSeconds = 0.4;  // the same for four suits, whose positions
                                              // take the solver longer
    double totalSeconds = 10.0;               // the whole search, from the proof of the loss; when
                                              // it runs out, the newest position already known to
                                              // be won from is the answer, if there is one
};

struct CoachState {
    // Coach
    std::string Notice;  // the line of advice; empty: none
    int AskedDailySuits = 0;
    bool awaitingBack = false;  // a way back was asked for and its answer is awaited
    bool awaitingBest = false;  // B was pressed before the move was known
    int noticeAt = -1;          // the history depth at which the line was given
    int playedSuits = 0;        // the game on the table as the last Update saw it
    std::uint32_t playedNumber = 0;
    // WinBack
    WinBackBudget Limits;
    int AskAbove = 10;  // going back more steps than this asks first
    std::unique_ptr<win_back_search::Back, win_back_search::BackDeleter> back;  // made on first use
    // BestMove
    bool stockShown = false;
    // UnseenCards
    bool Open = false;  // false: the panel is not on the table
};
