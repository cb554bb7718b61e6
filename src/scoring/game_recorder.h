// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/game_recorder: follows the game on the table and hands every game that ends to the
// history (GameRecordWriter). The game's ends and actions call its hooks; it keeps the game
// in progress (start time, counts, list of actions) in a small file beside the saved game,
// written after every action like the saved game, so that a game continued after the program
// was closed or killed keeps its start time and its moves. A game that ended is kept in
// another small file until the history has it, and is handed over again until it does. As a
// component it drains the writer's outcomes once a frame and shows a notice when the history cannot
// be used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/component.h"
#include "scoring/game_record.h"

class GameRecorder : public platform::Component {
  public:
    static constexpr const char* DatabaseName = "history.sqlite";
    static constexpr const char* ProgressName = "history-game.txt";
    static constexpr const char* UnrecordedName = "history-unrecorded.txt";

    // The data directory followed by the file names.
    static std::string DatabasePath();
    static std::string ProgressPath();
    static std::string UnrecordedPath();

    // Start-up: queues the opening (check, migration) of the history on the writer thread.
    static void Open();

    // --- the game's end paths ------------------------------------------------------------
    // A new game or a restart is about to be dealt: a game still on the table ends here as
    // `how` (or as lost when its game-over window was shown).
    static void GameStarting(GameResult how);
    // The new game is dealt (its deal number chosen): its record begins now.
    static void GameStarted();
    // The saved game was read at start-up: when it is the game of the progress file, that game
    // goes on with its start time and actions; otherwise it begins now, its earlier actions
    // unknown.
    static void GameContinued();
    // The game is given up (or lost, when its game-over window was shown).
    static void GameGivenUp();
    // The game is won, by the player or by the demo.
    static void GameWon(bool byDemo);
    // The game-over window opened: leaving the game now counts it as lost.
    static void GameOverShown();

    // --- the actions ---------------------------------------------------------------------
    static void Moved(int cardId, int column);
    static void Dealt();
    static void Undone();
    static void Redone();
    static void HintShown();

    // Writes the whole history as CSV on the writer thread; the outcome arrives as
    // ExportOutcome. The default place is history.csv in the data directory.
    static void Export(const std::string& path);
    static std::string DefaultExportPath();
    // "" until an export ended; then the line for the player: where it went, or why not.
    static const std::string& ExportOutcome();

    // While true (a replay is watched) nothing is recorded.
    static bool& Suspended();

    // The number of games in the history: stored and queued.
    static int RecordCount();
    // Waits until the writer has done every job, then takes its outcomes (quit, script, tests).
    static void Settle();
    // The games that ended and are not yet in the history (a write failed, or is under way).
    static int UnrecordedCount();
    // Hands the unrecorded games over again now, without waiting for the next try (tests).
    static void RetryNow();
    // "" or the line shown to the player about the history (damaged, not recorded).
    static const std::string& Notice();
    // The record of the game in progress so far, its end not yet set; none without a game.
    static std::optional<GameRecord> InProgress();

    void Update() override;
};
