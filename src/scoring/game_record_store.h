// SPDX-License-Identifier: GPL-3.0-or-later
// scoring/game_record_store: the game history in one SQLite database file (history.sqlite in
// the data directory). Opening checks the file (PRAGMA integrity_check), brings an older
// layout up to date through the numbered migrations, and sets a file it cannot use aside
// (history.sqlite.rejected with its log, as the other data files) to start an empty one. A
// file that cannot be read because the disk fails is left where it is for the next start. Every
// write is one transaction, so a program killed halfway leaves the games stored before it complete.
// A store is used by one thread at a time: the writer thread has its own, and the history
// window reads through another one opened for reading only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scoring/game_record.h"

struct sqlite3;

class GameRecordStore {
  public:
    // The layout this program writes. Version 1 kept the move list in the games table;
    // version 2 keeps it in a table of its own (listing games reads no move lists) and adds
    // the deal's grade and the deal-of-the-day flag.
    static constexpr int SchemaVersion = 2;

    struct OpenResult {
        bool ok = false;         // the store can be used
        bool writable = false;   // and written (false for a newer layout, or reading only)
        int foundVersion = 0;    // the layout the file had (0: new or empty)
        std::string setAsideAs;  // the name a damaged file now has, "" when none was moved
        std::string copyKeptAs;  // a copy of files that read only in part, the history going on
        std::string message;     // one line for the log: what was found and done, "" if all is well
    };

    // What the history window filters by: 0 or a variant, and none or a result.
    struct Filter {
        int variant = 0;
        std::optional<GameResult> result;
    };

    // The records for purists and the honest counts of one variant.
    struct Summary {
        int games = 0;
        int won = 0;  // won by the player (not by the demo)
        int wonWithoutUndo = 0;
        int bestScoreWithoutUndo = 0;
        std::int64_t bestTimeWithoutUndoMs = 0;  // 0: none yet
        int wonWithoutHints = 0;
        int bestScoreWithoutHints = 0;
        std::int64_t bestTimeWithoutHintsMs = 0;
        int leftByNewGame = 0;
        int leftByRestart = 0;
    };

    // One game of a variant for the graphs, oldest first.
    struct SeriesPoint {
        bool won = false;
        std::int64_t timeMs = 0;
        int moves = 0;
    };

    GameRecordStore() = default;
    GameRecordStore(const GameRecordStore&) = delete;
    GameRecordStore& operator=(const GameRecordStore&) = delete;
    ~GameRecordStore();

    // Opens the file, creating it when missing. For writing: checks it, migrates it, and sets
    // it aside and starts anew when it is damaged or not a history. For reading only: opens
    // it as it is; not ok when it is missing or not of this layout.
    OpenResult Open(const std::string& path, bool readOnly = false);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Stores the record (its list of actions too) in one transaction and sets its id; false
    // with a readable error, nothing stored. A record whose key is stored already is not
    // stored again: it gets that row's id, and LastInsertWasKnown says so.
    bool Insert(GameRecord& record, std::string& error);
    bool LastInsertWasKnown() const { return lastWasKnown_; }
    // Newest first, without the lists of actions.
    std::vector<GameRecord> Page(const Filter& filter, int offset, int limit);
    int Count(const Filter& filter);
    // One record with its list of actions.
    std::optional<GameRecord> Find(std::int64_t id);
    Summary SummaryOf(int variant);
    std::vector<SeriesPoint> Series(int variant);
    // Calls `each` for every record with its list of actions, oldest first; stops when it
    // returns false. False when the reading failed.
    bool ForEach(const std::function<bool(const GameRecord&)>& each);

    // The last failure's description ("" after a success).
    const std::string& LastError() const { return lastError_; }

  private:
    bool Exec(const char* sql);
    bool Migrate(int from, std::string& why);
    int ReadVersion(std::string& why);
    bool CheckIntegrity(std::string& why);
    bool CheckLayout(std::string& why);
    bool OpenFile(const std::string& path, bool readOnly, std::string& why);
    bool HasGameKey();
    bool AddGameKey(std::string& why);
    bool Checkpoint();
    bool CheckLog(const std::string& path, long long logBytes, std::string& why,
                  std::string& keptAs);
    // Moves the log of a database set aside as `keptAs` beside it, under the name that pairs.
    static void KeepWhole(const std::string& path, const std::string& keptAs);
    // Remembers whether the last failure came from the disk or the system (not the file).
    void NoteFault();

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string lastError_;
    bool accessFault_ = false;
    bool lastWasKnown_ = false;
};
