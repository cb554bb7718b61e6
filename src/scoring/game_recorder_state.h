// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/game_recorder_state: the game being recorded for the history and the games not yet
// stored, held by the game object (GameRecorder records them; its writer thread is the process's).
// Includes no game class.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "scoring/game_record.h"

struct RecorderState {
    bool active = false;   // a game is being recorded
    GameRecord game;       // its record so far
    int movesCounted = 0;  // moves and undos in game.actions (the move counter's share)
    bool gameOverShown = false;
    int stored = 0;       // games in the database, as the writer last said
    int queued = 0;       // games handed over and not yet answered
    bool opened = false;  // the writer answered the opening
    std::string notice;
    std::string exportOutcome;
    // Games that ended and are not yet in the database, oldest first: kept in memory and in a
    // file beside the saved game until the writer says each is stored, handed over again after
    // a failed write and at the next start. Their keys make a second storing harmless.
    std::vector<GameRecord> unrecorded;
    std::deque<std::string> inFlight;  // the keys handed over and not yet answered, in order
    bool retryDue = false;             // a write failed: the unrecorded games go again later
    std::chrono::steady_clock::time_point retryAt;
    bool Suspended = false;  // GameRecorder::Suspended
};
