// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/game_record_store.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/files.h"

namespace {

// The migrations, each from the version before it to its own number. They are applied in
// order in one transaction each, with the version row, so a file is always at a whole version.
const char* const kMigrations[] = {
    // 1: the games with their move lists.
    "CREATE TABLE schema_version(version INTEGER NOT NULL);"
    "INSERT INTO schema_version VALUES(0);"
    "CREATE TABLE games("
    " id INTEGER PRIMARY KEY,"
    " started TEXT NOT NULL,"
    " ended TEXT NOT NULL,"
    " variant INTEGER NOT NULL,"
    " deal INTEGER,"
    " result TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " time_ms INTEGER NOT NULL,"
    " moves INTEGER NOT NULL,"
    " undos INTEGER NOT NULL,"
    " hints INTEGER NOT NULL,"
    " redos INTEGER NOT NULL,"
    " demo INTEGER NOT NULL,"
    " actions TEXT NOT NULL,"
    " complete INTEGER NOT NULL);",
    // 2: the move lists in a table of their own, so that listing and counting games reads
    // small rows only; the deal's grade and the deal of the day; indexes for the filters.
    "CREATE TABLE game_actions(game_id INTEGER PRIMARY KEY, actions TEXT NOT NULL);"
    "INSERT INTO game_actions(game_id, actions) SELECT id, actions FROM games;"
    "ALTER TABLE games DROP COLUMN actions;"
    "ALTER TABLE games ADD COLUMN grade TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE games ADD COLUMN daily INTEGER NOT NULL DEFAULT 0;"
    // Holds every column the graphs and the records read, so that they read the index alone.
    "CREATE INDEX games_by_variant ON games(variant, id, result, score, time_ms, moves, undos, "
    "hints);"
    "CREATE INDEX games_by_result ON games(result, id);",
};
static_assert(std::size(kMigrations) == GameRecordStore::SchemaVersion);

// Each game's identity, so that a game handed over twice (after a kill, or again after a
// failed write) is kept once. Added without a new version: older programs read and write the
// file as before, their rows without a key.
constexpr const char* kAddGameKey =
    "ALTER TABLE games ADD COLUMN game_key TEXT;"
    "CREATE UNIQUE INDEX games_by_key ON games(game_key);";

constexpr const char* kListColumns =
    "id, started, ended, variant, deal, grade, daily, result, score, time_ms, moves, undos, hints,"
    " redos, demo, complete";

// A prepared statement that finalises itself.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void BindNull(int index) { sqlite3_bind_null(stmt_, index); }
    int Step() { return sqlite3_step(stmt_); }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

int ClampInt(std::int64_t value) {
    if (value > 2147483647) return 2147483647;
    if (value < -2147483647) return -2147483647;
    return static_cast<int>(value);
}

// A record from a row in the order of kListColumns. Values another program could have put
// there are read into range: an unknown result reads as given up, a variant as four suits.
GameRecord RowToRecord(const Statement& row) {
    GameRecord r;
    r.id = row.Int(0);
    r.started = row.Text(1);
    r.ended = row.Text(2);
    const int variant = ClampInt(row.Int(3));
    r.variant = variant == 1 || variant == 2 ? variant : 4;
    if (!row.IsNull(4) && row.Int(4) >= 0 && row.Int(4) <= 4294967295LL)
        r.deal = static_cast<std::uint32_t>(row.Int(4));
    r.grade = row.Text(5);
    r.daily = row.Int(6) != 0;
    r.result = ParseResult(row.Text(7)).value_or(GameResult::GivenUp);
    r.score = ClampInt(row.Int(8));
    r.timeMs = row.Int(9) < 0 ? 0 : row.Int(9);
    r.moves = ClampInt(row.Int(10));
    r.undos = ClampInt(row.Int(11));
    r.hints = ClampInt(row.Int(12));
    r.redos = ClampInt(row.Int(13));
    r.demo = row.Int(14) != 0;
    r.complete = row.Int(15) != 0;
    return r;
}

std::string WhereClause(const GameRecordStore::Filter& filter) {
    std::string where;
    if (filter.variant) where = " WHERE variant = ?1";
    if (filter.result) where += filter.variant ? " AND result = ?2" : " WHERE result = ?2";
    return where;
}

void BindFilter(Statement& s, const GameRecordStore::Filter& filter) {
    if (filter.variant) s.Bind(1, static_cast<std::int64_t>(filter.variant));
    if (filter.result) s.Bind(2, std::string(ResultText(*filter.result)));
}

// Whether anything (a file, a link even to nothing, a folder) has this name.
bool Present(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

// An error of the disk or the system rather than of the file's contents: the file is left as
// it is and tried again at the next start.
bool IsAccessFault(int code) {
    switch (code & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_PROTOCOL:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// Whether the log's pages from `frame` on are older ones, left from before the log was
// started again (their salt is not the header's): the library rightly skips those. A log
// whose header does not read has no such pages.
bool OlderPagesFollow(const std::string& log, int frame, long long frameBytes) {
    std::ifstream in(log, std::ios::binary);
    char header[32], frameHeader[24];
    if (!in.read(header, sizeof header)) return false;
    const unsigned char magic[3] = {0x37, 0x7f, 0x06};
    if (std::memcmp(header, magic, 3) != 0 || (static_cast<unsigned char>(header[3]) | 1) != 0x83)
        return false;
    in.seekg(32 + static_cast<long long>(frame) * frameBytes);
    if (!in.read(frameHeader, sizeof frameHeader)) return false;
    return std::memcmp(header + 16, frameHeader + 8, 8) != 0;
}

long long SizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<long long>(size);
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular;
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace

GameRecordStore::~GameRecordStore() {
    Close();
}

void GameRecordStore::Close() {
    // Closing the last connection copies the log into the database file and removes the log,
    // so that history.sqlite alone holds every game (a backup, a move to another machine).
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void GameRecordStore::NoteFault() {
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
    if (IsAccessFault(code)) accessFault_ = true;
}

bool GameRecordStore::Checkpoint() {
    int logFrames = 0, copied = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    return rc == SQLITE_OK && copied == logFrames;
}

// The log left by the last run must read whole: frames the library cannot read (a garbled
// or cut log) it would drop without a word. When some are missing, the database and the log
// are kept together under the rejected name, as they were, and the history goes on with what
// was read.
bool GameRecordStore::CheckLog(const std::string& path, long long logBytes, std::string& why,
                               std::string& keptAs) {
    if (logBytes <= 0) return true;
    Statement pageSize(db_, "PRAGMA page_size");
    if (!pageSize || pageSize.Step() != SQLITE_ROW || pageSize.Int(0) <= 0) return true;
    const long long frameBytes = pageSize.Int(0) + 24;
    const long long expected = logBytes < 32 + frameBytes ? 1 : (logBytes - 32) / frameBytes;
    int logFrames = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) !=
            SQLITE_OK ||
        logFrames < 0 || logFrames >= expected ||
        OlderPagesFollow(path + "-wal", logFrames, frameBytes))
        return true;
    why = "its log held " + std::to_string(expected) + " pages, of which " +
          std::to_string(logFrames) + " could be read";
    std::string database, log, error;
    if (platform::Files::ReadAllText(path, database, error) &&
        platform::Files::ReadAllText(path + "-wal", log, error)) {
        keptAs = platform::Files::KeepCopy(path, database, error);
        if (!keptAs.empty() && !platform::Files::WriteAtomically(keptAs + "-wal", log, error))
            keptAs.clear();
    }
    if (keptAs.empty()) why += "; no copy could be kept (" + error + ")";
    return false;
}

bool GameRecordStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        lastError_.clear();
        return true;
    }
    NoteFault();
    lastError_ = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

bool GameRecordStore::OpenFile(const std::string& path, bool readOnly, std::string& why) {
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        NoteFault();
        why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return false;
    }
    // A file from elsewhere may carry triggers or views: they run no functions with side
    // effects, and nothing may write to the database's own structure directly.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // The writer and a reader may meet; neither waits long.
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

bool GameRecordStore::CheckIntegrity(std::string& why) {
    Statement check(db_, "PRAGMA integrity_check(20)");
    if (!check) {
        NoteFault();
        why = sqlite3_errmsg(db_);
        return false;
    }
    std::string problems;
    int rc;
    while ((rc = check.Step()) == SQLITE_ROW) {
        const std::string line = check.Text(0);
        if (line == "ok") continue;
        if (!problems.empty()) problems += "; ";
        problems += line;
    }
    if (rc != SQLITE_DONE) {
        NoteFault();
        why = sqlite3_errmsg(db_);
        return false;
    }
    if (!problems.empty()) {
        why = "the integrity check found: " + problems.substr(0, 300);
        return false;
    }
    return true;
}

// The version of the layout: 0 for a file without tables; -1 (with why) when the file holds
// tables but no readable version, which makes it no history of this program.
int GameRecordStore::ReadVersion(std::string& why) {
    Statement tables(
        db_,
        "SELECT count(*), sum(name = 'schema_version') FROM sqlite_schema WHERE type = 'table'");
    if (!tables || tables.Step() != SQLITE_ROW) {
        NoteFault();
        why = sqlite3_errmsg(db_);
        return -1;
    }
    if (tables.Int(0) == 0) return 0;
    if (tables.Int(1) != 1) {
        why = "it holds tables but no version of the layout";
        return -1;
    }
    Statement version(db_,
                      "SELECT version, typeof(version), (SELECT count(*) FROM schema_version)"
                      " FROM schema_version LIMIT 1");
    if (!version || version.Step() != SQLITE_ROW || version.Text(1) != "integer" ||
        version.Int(2) != 1) {
        why = "its version of the layout does not read";
        return -1;
    }
    const std::int64_t v = version.Int(0);
    if (v < 1 || v > 1000000) {
        why = "its version of the layout is " + std::to_string(v);
        return -1;
    }
    return static_cast<int>(v);
}

bool GameRecordStore::Migrate(int from, std::string& why) {
    for (int version = from + 1; version <= SchemaVersion; ++version) {
        if (!Exec("BEGIN IMMEDIATE")) {
            why = lastError_;
            return false;
        }
        const std::string setVersion =
            "UPDATE schema_version SET version = " + std::to_string(version) + ";";
        if (!Exec(kMigrations[version - 1]) || !Exec(setVersion.c_str())) {
            why = "the change to version " + std::to_string(version) + " failed: " + lastError_;
            Exec("ROLLBACK");
            return false;
        }
        if (!Exec("COMMIT")) {
            why = lastError_;
            Exec("ROLLBACK");
            return false;
        }
    }
    return true;
}

// Whatever the version row says, the tables must be the ones this program uses, and nothing
// may run on its own when a row is written.
bool GameRecordStore::CheckLayout(std::string& why) {
    Statement triggers(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'trigger'");
    if (!triggers || triggers.Step() != SQLITE_ROW || triggers.Int(0) != 0) {
        why = "it holds triggers";
        return false;
    }
    Statement list(db_, std::string("SELECT ") + kListColumns + " FROM games LIMIT 0");
    Statement actions(db_, "SELECT game_id, actions FROM game_actions LIMIT 0");
    if (!list || !actions) {
        why = std::string("its tables are not those of a game history: ") + sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool GameRecordStore::HasGameKey() {
    return static_cast<bool>(Statement(db_, "SELECT game_key FROM games LIMIT 0"));
}

bool GameRecordStore::AddGameKey(std::string& why) {
    if (HasGameKey()) return true;
    if (Exec("BEGIN IMMEDIATE") && Exec(kAddGameKey) && Exec("COMMIT")) return true;
    why = "the games' identities could not be added: " + lastError_;
    Exec("ROLLBACK");
    return false;
}

void GameRecordStore::KeepWhole(const std::string& path, const std::string& keptAs) {
    const std::string log = path + "-wal";
    if (!IsRegularFile(log)) return;
    RemoveQuietly(keptAs + "-wal");
    RemoveQuietly(keptAs + "-shm");
    std::error_code ec;
    std::filesystem::rename(log, keptAs + "-wal", ec);
    if (ec) {
        std::string error;
        platform::Files::SetAside(log, error);
        return;
    }
    // Where the library can, the kept pair becomes one file: the log is copied into it.
    sqlite3* kept = nullptr;
    if (sqlite3_open_v2(keptAs.c_str(), &kept, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK)
        sqlite3_wal_checkpoint_v2(kept, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close_v2(kept);
}

GameRecordStore::OpenResult GameRecordStore::Open(const std::string& path, bool readOnly) {
    Close();
    path_ = path;
    accessFault_ = false;
    OpenResult result;
    std::string why;
    if (readOnly) {
        if (!IsRegularFile(path) || !OpenFile(path, true, why)) {
            result.message = "the game history cannot be read: " + (why.empty() ? "no file" : why);
            return result;
        }
        result.foundVersion = ReadVersion(why);
        if (result.foundVersion != SchemaVersion || !CheckLayout(why)) {
            result.message = "the game history cannot be read: " +
                             (why.empty() ? "version " + std::to_string(result.foundVersion) : why);
            Close();
            return result;
        }
        result.ok = true;
        return result;
    }

    // A link, folder, pipe or device in place of the file or of its log is never opened: the
    // library would follow a link out of the data folder, and a pipe would never answer. Such
    // a log or shared-memory file is moved aside alone (the database keeps its games without
    // it); such a database goes aside as a damaged one.
    std::string sideNote;
    for (const std::string& name : {path + "-wal", path + "-shm"}) {
        if (!Present(name) || IsRegularFile(name)) continue;
        std::string error;
        const std::string keptAs = platform::Files::SetAside(name, error);
        sideNote += (sideNote.empty() ? "" : "; ") + name + " was not a plain file" +
                    (keptAs.empty() ? " and could not be moved aside (" + error + ")"
                                    : "; it was kept as " + keptAs);
    }
    const bool existed = Present(path);
    bool usable = Present(path + "-wal") ? IsRegularFile(path + "-wal") : true;
    if (usable && existed && !IsRegularFile(path)) {
        usable = false;
        why = "it is not a plain file";
    } else if (!usable) {
        why = "its log is not a plain file and could not be moved aside";
    }
    const long long logBytes = usable && IsRegularFile(path + "-wal") ? SizeOf(path + "-wal") : 0;
    if (usable) usable = OpenFile(path, false, why);
    if (usable && existed) usable = CheckIntegrity(why);
    std::string logWhy;
    if (usable && existed && !CheckLog(path, logBytes, logWhy, result.copyKeptAs))
        result.message =
            "part of the game history could not be read (" + logWhy + ")" +
            (result.copyKeptAs.empty() ? ""
                                       : "; its files were kept as " + result.copyKeptAs + " and " +
                                             result.copyKeptAs + "-wal");
    int version = 0;
    if (usable) {
        version = ReadVersion(why);
        usable = version >= 0;
    }
    if (usable && version > SchemaVersion) {
        // A newer program wrote it: it is read as far as this one can, and left as it is.
        result.foundVersion = version;
        result.ok = false;
        result.message = "the game history was written by a newer version (layout " +
                         std::to_string(version) + "); games are not recorded in this run";
        Close();
        return result;
    }
    if (usable) {
        result.foundVersion = version;
        // The write-ahead log: a reader never waits for the writer, and a killed program
        // loses only the transaction under way. One single-user program needs no more than
        // NORMAL syncing in this mode: a commit survives a crash of the program.
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = NORMAL");
        // A log emptied into the database is cut back to nothing, never left full of old pages.
        Exec("PRAGMA journal_size_limit = 0");
        usable = Migrate(version, why) && AddGameKey(why) && CheckLayout(why);
    }
    if (!usable && accessFault_) {
        // The disk failed, not the file: it stays where it is for the next start, unused now.
        Close();
        result.message = "the game history cannot be read in this run (" + why +
                         "); it is left as it is and read again at the next start";
        return result;
    }
    if (!usable) {
        Close();
        if (existed || Present(path + "-wal") || Present(path + "-shm")) {
            // The database, or (when only its log is there) the log, keeps the name reported.
            std::string error;
            const std::string first = existed ? path : path + "-wal";
            result.setAsideAs = Present(first) ? platform::Files::SetAside(first, error) : "";
            if (result.setAsideAs.empty() && Present(first)) {
                result.message = "the game history is damaged (" + why +
                                 ") and could not be moved aside (" + error +
                                 "); games are not recorded in this run";
                return result;
            }
            // The log beside it belongs to the damaged file: it goes with it, under the name the
            // library pairs with the new one, so that what is kept opens as it was.
            if (existed && !result.setAsideAs.empty()) KeepWhole(path, result.setAsideAs);
            if (IsRegularFile(path + "-shm"))
                RemoveQuietly(path + "-shm");
            else if (Present(path + "-shm"))
                platform::Files::SetAside(path + "-shm", error);
            result.message = result.setAsideAs.empty()
                                 ? "the game history's files could not be used (" + why +
                                       "); a new history was started"
                                 : "the game history was damaged (" + why + "); it was kept as " +
                                       result.setAsideAs + " and a new one was started";
        } else {
            result.message = "the game history cannot be made: " + why;
            return result;
        }
        std::string again;
        if (!OpenFile(path, false, again) || !Exec("PRAGMA journal_mode = WAL") ||
            !Migrate(0, again) || !AddGameKey(again)) {
            result.message += "; the new one cannot be made either: " + again;
            Close();
            return result;
        }
        Exec("PRAGMA synchronous = NORMAL");
        Exec("PRAGMA journal_size_limit = 0");
    }
    if (!sideNote.empty()) result.message += (result.message.empty() ? "" : "; ") + sideNote;
    result.ok = true;
    result.writable = true;
    return result;
}

bool GameRecordStore::Insert(GameRecord& r, std::string& error) {
    if (!db_) {
        error = "the game history is not open";
        return false;
    }
    if (!Exec("BEGIN IMMEDIATE")) {
        error = lastError_;
        return false;
    }
    // A game already stored under its identity is not stored again.
    Statement game(db_,
                   "INSERT INTO games(started, ended, variant, deal, grade, daily, result, score,"
                   " time_ms, moves, undos, hints, redos, demo, complete, game_key)"
                   " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)"
                   " ON CONFLICT(game_key) DO NOTHING");
    Statement known(db_, "SELECT id FROM games WHERE game_key = ?1");
    Statement actions(db_, "INSERT INTO game_actions(game_id, actions) VALUES(?1, ?2)");
    bool ok = game && actions;
    if (ok) {
        game.Bind(1, r.started);
        game.Bind(2, r.ended);
        game.Bind(3, static_cast<std::int64_t>(r.variant));
        if (r.deal)
            game.Bind(4, static_cast<std::int64_t>(*r.deal));
        else
            game.BindNull(4);
        game.Bind(5, r.grade);
        game.Bind(6, static_cast<std::int64_t>(r.daily));
        game.Bind(7, std::string(ResultText(r.result)));
        game.Bind(8, static_cast<std::int64_t>(r.score));
        game.Bind(9, r.timeMs);
        game.Bind(10, static_cast<std::int64_t>(r.moves));
        game.Bind(11, static_cast<std::int64_t>(r.undos));
        game.Bind(12, static_cast<std::int64_t>(r.hints));
        game.Bind(13, static_cast<std::int64_t>(r.redos));
        game.Bind(14, static_cast<std::int64_t>(r.demo));
        game.Bind(15, static_cast<std::int64_t>(r.complete));
        if (r.key.empty())
            game.BindNull(16);
        else
            game.Bind(16, r.key);
        ok = game.Step() == SQLITE_DONE;
    }
    lastWasKnown_ = false;
    if (ok && sqlite3_changes(db_) == 0) {
        // Stored before: the record takes that row's number and nothing is written.
        ok = static_cast<bool>(known);
        if (ok) {
            known.Bind(1, r.key);
            ok = known.Step() == SQLITE_ROW;
        }
        if (ok) {
            r.id = known.Int(0);
            lastWasKnown_ = true;
            Exec("ROLLBACK");
            return true;
        }
    } else if (ok) {
        const std::int64_t id = sqlite3_last_insert_rowid(db_);
        actions.Bind(1, id);
        actions.Bind(2, r.actions);
        ok = actions.Step() == SQLITE_DONE;
        if (ok) ok = Exec("COMMIT");
        if (ok) r.id = id;
    }
    if (!ok) {
        error = sqlite3_errmsg(db_);
        Exec("ROLLBACK");
        return false;
    }
    // Each game goes into the database file at once: the file alone holds every game even
    // before the program closes it. A reader in the way leaves the rest for the next game.
    Checkpoint();
    return true;
}

std::vector<GameRecord> GameRecordStore::Page(const Filter& filter, int offset, int limit) {
    std::vector<GameRecord> page;
    if (!db_) return page;
    Statement s(db_, std::string("SELECT ") + kListColumns + " FROM games" + WhereClause(filter) +
                         " ORDER BY id DESC LIMIT ?3 OFFSET ?4");
    if (!s) {
        lastError_ = sqlite3_errmsg(db_);
        return page;
    }
    BindFilter(s, filter);
    s.Bind(3, static_cast<std::int64_t>(limit < 0 ? 0 : limit));
    s.Bind(4, static_cast<std::int64_t>(offset < 0 ? 0 : offset));
    while (s.Step() == SQLITE_ROW) page.push_back(RowToRecord(s));
    return page;
}

int GameRecordStore::Count(const Filter& filter) {
    if (!db_) return 0;
    Statement s(db_, "SELECT count(*) FROM games" + WhereClause(filter));
    if (!s) return 0;
    BindFilter(s, filter);
    return s.Step() == SQLITE_ROW ? ClampInt(s.Int(0)) : 0;
}

std::optional<GameRecord> GameRecordStore::Find(std::int64_t id) {
    if (!db_) return std::nullopt;
    Statement s(db_, std::string("SELECT ") + kListColumns +
                         ", (SELECT actions FROM game_actions WHERE game_id = games.id)"
                         " FROM games WHERE id = ?1");
    if (!s) return std::nullopt;
    s.Bind(1, id);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    GameRecord r = RowToRecord(s);
    r.actions = s.Text(16);
    return r;
}

GameRecordStore::Summary GameRecordStore::SummaryOf(int variant) {
    Summary sum;
    if (!db_) return sum;
    Statement s(db_,
                "SELECT count(*),"
                " total(result = 'won'),"
                " total(result = 'won' AND undos = 0),"
                " max(CASE WHEN result = 'won' AND undos = 0 THEN score END),"
                " min(CASE WHEN result = 'won' AND undos = 0 THEN time_ms END),"
                " total(result = 'won' AND hints = 0),"
                " max(CASE WHEN result = 'won' AND hints = 0 THEN score END),"
                " min(CASE WHEN result = 'won' AND hints = 0 THEN time_ms END),"
                " total(result = 'new game'),"
                " total(result = 'restart')"
                " FROM games WHERE variant = ?1");
    if (!s) return sum;
    s.Bind(1, static_cast<std::int64_t>(variant));
    if (s.Step() != SQLITE_ROW) return sum;
    sum.games = ClampInt(s.Int(0));
    sum.won = ClampInt(s.Int(1));
    sum.wonWithoutUndo = ClampInt(s.Int(2));
    sum.bestScoreWithoutUndo = ClampInt(s.Int(3));
    sum.bestTimeWithoutUndoMs = s.Int(4);
    sum.wonWithoutHints = ClampInt(s.Int(5));
    sum.bestScoreWithoutHints = ClampInt(s.Int(6));
    sum.bestTimeWithoutHintsMs = s.Int(7);
    sum.leftByNewGame = ClampInt(s.Int(8));
    sum.leftByRestart = ClampInt(s.Int(9));
    return sum;
}

std::vector<GameRecordStore::SeriesPoint> GameRecordStore::Series(int variant) {
    std::vector<SeriesPoint> series;
    if (!db_) return series;
    Statement s(db_,
                "SELECT result = 'won', time_ms, moves FROM games WHERE variant = ?1 ORDER BY id");
    if (!s) return series;
    s.Bind(1, static_cast<std::int64_t>(variant));
    while (s.Step() == SQLITE_ROW)
        series.push_back({s.Int(0) != 0, s.Int(1) < 0 ? 0 : s.Int(1), ClampInt(s.Int(2))});
    return series;
}

bool GameRecordStore::ForEach(const std::function<bool(const GameRecord&)>& each) {
    if (!db_) return false;
    Statement s(db_, std::string("SELECT ") + kListColumns +
                         ", (SELECT actions FROM game_actions WHERE game_id = games.id)"
                         " FROM games ORDER BY id");
    if (!s) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        GameRecord r = RowToRecord(s);
        r.actions = s.Text(16);
        if (!each(r)) return true;
    }
    if (rc != SQLITE_DONE) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}
