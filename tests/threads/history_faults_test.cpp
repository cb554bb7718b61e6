// SPDX-License-Identifier: GPL-3.0-or-later
// The history's database under faults: every stored game is in history.sqlite alone (a copy
// of that file holds them all, during the run and after it); a log that reads only in part is
// said and kept with its database; a disk that fails to read leaves the files where they are
// for the next start; a damaged file goes aside whole, its log beside it under the name the
// library pairs; a game handed over twice is stored once; the CSV export never writes through
// a link planted at its temporary name. These tests also run under ThreadSanitizer.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scoring/game_record_store.h"
#include "scoring/game_record_writer.h"
#include "support/faulty_sqlite.h"
#include "support/temp_dir.h"
#include "testing/state_reset.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

GameRecord Game(int n) {
    GameRecord g;
    g.started = g.ended = "2026-12-24 20:00:00";
    g.variant = 4;
    g.deal = static_cast<std::uint32_t>(n);
    g.moves = n;
    g.actions = "0>3 d";
    g.key = "game" + std::to_string(n);
    return g;
}

// Games counted in a file with the plain library, as another program (or a backup) would.
int GamesIn(const std::string& path) {
    sqlite3* db = nullptr;
    int games = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM games", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            games = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return games;
}

// Runs SQL through a connection that leaves its log as a killed program would (no emptying
// of the log at close).
void SqlLeavingTheLog(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

constexpr const char* kThirdGame =
    "PRAGMA wal_autocheckpoint = 0;"
    "BEGIN;"
    "INSERT INTO games(started, ended, variant, deal, result, score, time_ms, moves, undos,"
    " hints, redos, demo, complete) VALUES('2026-12-24 20:00:00', '2026-12-24 20:00:00', 4, 3,"
    " 'won', 1000, 1, 1, 0, 0, 0, 0, 1);"
    "INSERT INTO game_actions VALUES(last_insert_rowid(), 'd');"
    "COMMIT;";

class HistoryFaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        faulty_sqlite::Set(false, false);  // under the library before any file is opened
        testing_support::ResetProcessState();
    }
    void TearDown() override {
        faulty_sqlite::Set(false, false);
        testing_support::ResetProcessState();
    }
    std::string Path() const { return dir.str() + "/history.sqlite"; }
    // A history of two games, closed, with no log beside it.
    void TwoGames() {
        GameRecordStore store;
        ASSERT_TRUE(store.Open(Path()).ok);
        std::string error;
        for (int i = 1; i <= 2; ++i) {
            GameRecord g = Game(i);
            ASSERT_TRUE(store.Insert(g, error)) << error;
        }
    }
    TempDir dir;
    TempDir elsewhere;
};

}  // namespace

TEST_F(HistoryFaultsTest, everyStoredGame_isInTheDatabaseFileAlone_duringTheRunAndAfterIt) {
    GameRecordWriter::Open(Path());
    for (int i = 1; i <= 3; ++i) GameRecordWriter::Submit(Game(i));
    GameRecordWriter::WaitIdle();
    // A backup of history.sqlite alone, taken while the program runs.
    const std::string copy = elsewhere.str() + "/history.sqlite";
    std::filesystem::copy_file(Path(), copy);
    EXPECT_EQ(GamesIn(copy), 3);
    GameRecordWriter::Stop();  // the quit
    EXPECT_FALSE(std::filesystem::exists(Path() + "-wal") &&
                 std::filesystem::file_size(Path() + "-wal") > 0);
    std::filesystem::remove(copy);
    std::filesystem::copy_file(Path(), copy);
    EXPECT_EQ(GamesIn(copy), 3);
}

TEST_F(HistoryFaultsTest, logThatReadsOnlyInPart_isSaid_andKeptWithItsDatabase) {
    TwoGames();
    SqlLeavingTheLog(Path(), kThirdGame);
    const std::string log = Path() + "-wal";
    ASSERT_GT(std::filesystem::file_size(log), 4096u);
    // Garbled in its last frame: the library would drop the third game without a word.
    {
        std::fstream f(log, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(log) - 100));
        f.write("garbled", 7);
    }
    const std::string logBytes = ReadBytes(log);
    GameRecordStore store;
    const auto opened = store.Open(Path());
    ASSERT_TRUE(opened.ok) << opened.message;
    EXPECT_EQ(opened.setAsideAs, "");
    EXPECT_NE(opened.message.find("could not be read"), std::string::npos) << opened.message;
    ASSERT_EQ(opened.copyKeptAs, Path() + ".rejected");
    EXPECT_EQ(ReadBytes(opened.copyKeptAs + "-wal"), logBytes);
    EXPECT_EQ(store.Count({}), 2);  // the history goes on with what was read
}

TEST_F(HistoryFaultsTest, olderPagesOfARestartedLog_areNoDamage) {
    TwoGames();
    // A log that was written full, emptied into the database and started again from its
    // beginning: behind the new pages lie older ones, as another program may leave them.
    SqlLeavingTheLog(Path(), std::string("PRAGMA journal_size_limit = -1;") + kThirdGame +
                                 kThirdGame + "PRAGMA wal_checkpoint(PASSIVE);" + kThirdGame);
    GameRecordStore store;
    const auto opened = store.Open(Path());
    ASSERT_TRUE(opened.ok) << opened.message;
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(opened.copyKeptAs, "");
    EXPECT_EQ(store.Count({}), 5);
}

TEST_F(HistoryFaultsTest, readErrors_leaveTheFilesWhereTheyAre_forTheNextStart) {
    TwoGames();
    SqlLeavingTheLog(Path(), kThirdGame);  // a game in the log too
    const std::string database = ReadBytes(Path()), log = ReadBytes(Path() + "-wal");
    {
        faulty_sqlite::Scope failingDisk(true, false);
        GameRecordStore store;
        const auto opened = store.Open(Path());
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(opened.setAsideAs, "");
        EXPECT_NE(opened.message.find("read again at the next start"), std::string::npos)
            << opened.message;
    }
    EXPECT_FALSE(std::filesystem::exists(Path() + ".rejected"));
    EXPECT_EQ(ReadBytes(Path()), database);
    EXPECT_EQ(ReadBytes(Path() + "-wal"), log);
    // The next start, on a healthy disk, has every game.
    GameRecordStore store;
    const auto opened = store.Open(Path());
    ASSERT_TRUE(opened.ok) << opened.message;
    EXPECT_EQ(store.Count({}), 3);
}

TEST_F(HistoryFaultsTest, damagedHistory_goesAsideWhole_itsLogPairedWithIt) {
    TwoGames();
    // A reader (the history window, another program) holds the table from before the log, so
    // that nothing of the log can go into the database file while the damaged file is opened.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Path().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM games;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Not a history this program uses (it holds a trigger), its newest game in the log.
    SqlLeavingTheLog(Path(), std::string("CREATE TRIGGER t AFTER INSERT ON games BEGIN SELECT 1;"
                                         " END;") +
                                 kThirdGame);
    GameRecordStore store;
    const auto opened = store.Open(Path());
    ASSERT_TRUE(opened.ok) << opened.message;
    ASSERT_EQ(opened.setAsideAs, Path() + ".rejected");
    EXPECT_EQ(store.Count({}), 0);
    store.Close();
    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    // What was kept opens with the plain library and holds every game, the log's one too.
    EXPECT_EQ(GamesIn(opened.setAsideAs), 3);
    EXPECT_FALSE(std::filesystem::exists(Path() + "-wal.rejected"));
}

TEST_F(HistoryFaultsTest, gameHandedOverTwice_isStoredOnce) {
    GameRecordWriter::Open(Path());
    GameRecordWriter::Submit(Game(7));
    GameRecordWriter::Submit(Game(7));  // again: after a kill, or a failed write
    GameRecord other = Game(8);
    GameRecordWriter::Submit(other);
    GameRecordWriter::WaitIdle();
    const auto results = GameRecordWriter::TakeResults();
    ASSERT_EQ(results.size(), 4u);
    using Kind = GameRecordWriter::Result::Kind;
    EXPECT_EQ(results[1].kind, Kind::Stored);
    EXPECT_FALSE(results[1].known);
    EXPECT_EQ(results[2].kind, Kind::Stored);
    EXPECT_TRUE(results[2].known);
    EXPECT_EQ(results[2].id, results[1].id);
    EXPECT_EQ(results[3].id, results[1].id + 1);
    GameRecordWriter::Stop();
    EXPECT_EQ(GamesIn(Path()), 2);
}

TEST_F(HistoryFaultsTest, csvExport_neverWritesThroughALinkAtItsTemporaryName) {
    GameRecordWriter::Open(Path());
    GameRecordWriter::Submit(Game(1));
    const std::string outside = elsewhere.str() + "/precious.txt";
    std::ofstream(outside) << "keep me";
    const std::string target = dir.str() + "/history.csv";
    ASSERT_EQ(::symlink(outside.c_str(), (target + ".part").c_str()), 0);
    GameRecordWriter::Export(target);
    GameRecordWriter::WaitIdle();
    const auto results = GameRecordWriter::TakeResults();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].kind, GameRecordWriter::Result::Kind::Exported) << results[2].message;
    EXPECT_EQ(ReadBytes(outside), "keep me");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
    EXPECT_NE(ReadBytes(target).find("A\xE2\x99\xA5>4"), std::string::npos);  // card 0: A♥
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target + ".part")));
}

TEST_F(HistoryFaultsTest, refusedThread_recordsInTheForeground_andSaysSo) {
    GameRecordWriter::RefuseThreadsForTests(true);
    GameRecordWriter::Open(Path());
    GameRecordWriter::Submit(Game(1));
    const auto results = GameRecordWriter::TakeResults();  // done at once, without waiting
    ASSERT_EQ(results.size(), 3u);
    using Kind = GameRecordWriter::Result::Kind;
    EXPECT_EQ(results[0].kind, Kind::NoThread);
    EXPECT_EQ(results[1].kind, Kind::Opened);
    EXPECT_EQ(results[2].kind, Kind::Stored) << results[2].message;
    GameRecordWriter::Stop();
    EXPECT_EQ(GamesIn(Path()), 1);
}
