// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/game_record_writer: the thread that owns the game history's database for writing,
// so that the frame loop never waits for it. It takes copies of finished games and stores
// each in its own transaction; the outcome of every job waits in one queue that the frame loop
// drains. Its first job opens (checks, migrates or sets aside) the database. When the system
// refuses the thread, the jobs are done at once on the caller's thread instead.
#pragma once

#include <string>
#include <vector>

#include "scoring/game_record.h"
#include "scoring/game_record_store.h"

class GameRecordWriter {
  public:
    struct Result {
        enum class Kind {
            Opened,        // the database is open; count holds the number of stored games
            OpenFailed,    // it cannot be used in this run (message says why)
            Stored,        // a game was stored; id is its row
            StoreFailed,   // a game could not be stored (message says why)
            Exported,      // the history was written as CSV; message is the file's path
            ExportFailed,  // it could not be (message says why)
            NoThread       // no thread could be started: jobs are done at once from now on
        };
        Kind kind = Kind::Opened;
        std::string message;     // for the log: what was found and done ("" when all is well)
        std::string setAsideAs;  // Opened: the name a damaged file was given, "" when none
        std::string copyKeptAs;  // Opened: a copy of files that read only in part, "" if none
        int count = 0;           // Opened: the games already stored; Exported: the games written
        long long id = 0;        // Stored: the new row
        bool known = false;      // Stored: the game was stored before (its key), nothing added
    };

    // Queues the opening of the database at `path`; starts the thread on first use.
    static void Open(const std::string& path);
    // Queues a copy of a finished game. Games that arrive before the opening are kept in order.
    static void Submit(GameRecord record);
    // Queues the writing of the whole history as CSV (game_record_csv) to `path`, replaced in
    // one step when it is complete.
    static void Export(const std::string& path);
    // Returns once every job queued before the call is done.
    static void WaitIdle();
    // The outcomes since the last call, oldest first.
    static std::vector<Result> TakeResults();
    // Does what is queued, closes the database and ends the thread (quit, tests).
    static void Stop();
    // Stop, then forgets the database and the outcomes (test support).
    static void Reset();

    // What both writers make of the store's answers (game_record_writer_jobs.cpp): an opening
    // the store answered is Opened, with the games already stored, when the store can be used
    // and written, else OpenFailed with its message; a finished game stored (its row id set) is
    // Stored (known when its key was stored before, nothing added), else StoreFailed with the
    // reason, also when the store is not open.
    static Result OpeningResult(GameRecordStore& store, const GameRecordStore::OpenResult& opened);
    static Result StoreGame(GameRecordStore& store, GameRecord& record);

    // Makes starting the thread fail as when the system has no thread to give (tests).
    static void RefuseThreadsForTests(bool refuse) { refuseThreads_ = refuse; }
    static bool ThreadsRefusedForTests() { return refuseThreads_; }

  private:
    static inline bool refuseThreads_ = false;
};
