// SPDX-License-Identifier: GPL-3.0-or-later
// The history's database: a damaged or foreign file is set aside and a new one started, a file
// of a newer layout is left alone, the first layout is migrated with its games, a program
// killed while it writes leaves every stored game whole, and the queries the window uses.
#include "scoring/game_record_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

// Puts GameRecordStore in front of SQLite files in many states and checks what Open makes of them.
// MakeHistory fills a file through the store and closes it; RawSql and WriteBytes then change it
// from outside, and a new store opens the result. The fields Open returns tell whether the file
// was used, migrated, set aside or refused, and Count, Find and Insert show whether the store
// works afterwards. Files are changed only while no store has them open, and log contents are
// first moved into the main file where its bytes matter.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file, so shorter contents leave no tail of the old bytes behind.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file with the plain library, as another program would.
void RawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, so this helper can also build a database from nothing.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text belongs to SQLite and is null on success; it is copied before it is freed.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    // The connection is closed before the result is asserted, because a failed ASSERT returns at
    // once and would leave it open.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Every field follows from n alone, so the tests can work out their totals by hand. Game 12 has
// variant 1 (12 % 3 = 0), is won (12 % 4 = 0), has 2 undos and 1 hint, scores 512 and took 60012
// ms.
GameRecord SomeGame(int n) {
    GameRecord r;
    r.started = "2026-12-01 10:00:00";
    r.ended = "2026-12-01 10:20:00";
    // Remainders 0, 1 and 2 give variants 1, 2 and 4, a third of the games each.
    r.variant = n % 3 == 0 ? 1 : n % 3 == 1 ? 2 : 4;
    r.deal = static_cast<std::uint32_t>(1000 + n);
    r.result = n % 4 == 0   ? GameResult::Won
               : n % 4 == 1 ? GameResult::Lost
               : n % 4 == 2 ? GameResult::NewGame
                            : GameResult::Restarted;
    r.score = 500 + n;
    r.timeMs = 60000 + n;
    r.moves = 100 + n % 50;
    r.undos = n % 5 == 0 ? 0 : 2;
    r.hints = n % 7 == 0 ? 0 : 1;
    r.actions = "12>3 d u 4>5";
    return r;
}

class GameRecordStoreTest : public ::testing::Test {
  public:
    std::string Path() const { return dir.str() + "/history.sqlite"; }
    // A history with `n` games, closed.
    void MakeHistory(int n) {
        GameRecordStore store;
        ASSERT_TRUE(store.Open(Path()).ok);
        std::string error;
        for (int i = 0; i < n; ++i) {
            // Insert writes the new row's id into the record, so it needs a variable. In a new
            // file game i becomes row i + 1.
            GameRecord r = SomeGame(i);
            ASSERT_TRUE(store.Insert(r, error)) << error;
        }
    }
    TempDir dir;
};

}  // namespace

TEST_F(GameRecordStoreTest, newFile_isMadeAtTheLatestLayout_andKeepsWhatIsStored) {
    {
        // The inner scope destroys the first store, so the second one reads what reached the file.
        GameRecordStore store;
        const auto opened = store.Open(Path());
        ASSERT_TRUE(opened.ok);
        EXPECT_TRUE(opened.writable);
        // Version 0 means that no layout was found in the file.
        EXPECT_EQ(opened.foundVersion, 0);
        EXPECT_EQ(opened.message, "");
        GameRecord r = SomeGame(0);
        r.grade = "hard";
        r.daily = true;
        // A game without a deal number must come back without one, not as deal 0.
        r.deal.reset();
        std::string error;
        ASSERT_TRUE(store.Insert(r, error)) << error;
        EXPECT_EQ(r.id, 1);
    }
    GameRecordStore store;
    const auto opened = store.Open(Path());
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.foundVersion, GameRecordStore::SchemaVersion);
    const auto found = store.Find(1);
    ASSERT_TRUE(found);
    // The expected record is built afresh, with the id filled in, and compared as a whole, so a
    // field lost on the way to the file or back shows up.
    GameRecord expected = SomeGame(0);
    expected.id = 1;
    expected.grade = "hard";
    expected.daily = true;
    expected.deal.reset();
    EXPECT_EQ(*found, expected);
}

TEST_F(GameRecordStoreTest, damagedOrForeignFile_isSetAside_andANewHistoryStarts) {
    struct Case {
        const char* name;
        std::function<void(GameRecordStoreTest&)> make;
    };
    const Case cases[] = {
        {"not a database",
         [](GameRecordStoreTest& t) { WriteBytes(t.Path(), std::string(3000, 'x')); }},
        {"a database cut short",
         [](GameRecordStoreTest& t) {
             // 300 games make the file several pages long, so that the cut falls among its data.
             t.MakeHistory(300);
             // Moves the log into the main file and leaves write-ahead mode, so that the bytes
             // read next are the complete database.
             RawSql(t.Path(), "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE;");
             const std::string bytes = ReadBytes(t.Path());
             WriteBytes(t.Path(), bytes.substr(0, bytes.size() / 2));
         }},
        {"a page written over",
         [](GameRecordStoreTest& t) {
             t.MakeHistory(300);
             RawSql(t.Path(), "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE;");
             std::string bytes = ReadBytes(t.Path());
             // The overwriting below counts in pages of 4096 bytes and needs a file with more than
             // four of them.
             ASSERT_GT(bytes.size(), 4 * 4096u);
             // Fills the third page from its ninth byte, offsets 8200 to 12287. The first page
             // keeps its SQLite header, so the file still looks like a database and the damage
             // shows only when its contents are checked.
             for (size_t i = 2 * 4096 + 8; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
             WriteBytes(t.Path(), bytes);
         }},
        {"tables of another program",
         [](GameRecordStoreTest& t) { RawSql(t.Path(), "CREATE TABLE notes(x TEXT);"); }},
        {"a version that does not read",
         [](GameRecordStoreTest& t) {
             t.MakeHistory(1);
             // An ordinary INTEGER column keeps text that is no number as text, so the update
             // succeeds and leaves a version that cannot be read as one.
             RawSql(t.Path(), "UPDATE schema_version SET version = 'two';");
         }},
        {"two version rows",
         [](GameRecordStoreTest& t) {
             t.MakeHistory(1);
             // With two rows the file no longer names one version.
             RawSql(t.Path(), "INSERT INTO schema_version VALUES(2);");
         }},
        {"the version of this layout without its tables",
         [](GameRecordStoreTest& t) {
             t.MakeHistory(1);
             // The version row still claims the current layout, so comparing the number is not
             // enough to notice this.
             RawSql(t.Path(), "DROP TABLE game_actions;");
         }},
        {"a trigger",
         [](GameRecordStoreTest& t) {
             t.MakeHistory(1);
             // The file is sound as a database, but the first Insert into it would empty the games
             // table.
             RawSql(t.Path(),
                    "CREATE TRIGGER wipe AFTER INSERT ON games BEGIN DELETE FROM games; END;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the rejected file of the case before as well, so that each case finds the plain
        // .rejected name free.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        c.make(*this);
        // Read before Open, which moves the file away.
        const std::string damaged = ReadBytes(Path());
        GameRecordStore store;
        const auto opened = store.Open(Path());
        ASSERT_TRUE(opened.ok) << opened.message;
        EXPECT_TRUE(opened.writable);
        EXPECT_EQ(opened.setAsideAs, Path() + ".rejected");
        EXPECT_NE(opened.message.find("was damaged"), std::string::npos) << opened.message;
        EXPECT_EQ(ReadBytes(Path() + ".rejected"), damaged);  // kept as it was
        EXPECT_EQ(store.Count({}), 0);
        GameRecord r = SomeGame(1);
        std::string error;
        EXPECT_TRUE(store.Insert(r, error)) << error;
        // One game is left after the insert, which in the trigger case also shows that the trigger
        // did not come along into the new file.
        EXPECT_EQ(store.Count({}), 1);
    }
}

TEST_F(GameRecordStoreTest, linkFolderOrPipe_inPlaceOfTheFiles_isSetAsideUnopened) {
    // A link out of the data folder is not followed (the file it points at stays as it is), a
    // pipe is never read (it would never answer), a folder is not entered.
    TempDir outside;
    // The target lies in a second temporary folder, which the emptying of the first one in each
    // case does not touch.
    const std::string target = outside.str() + "/elsewhere.sqlite";
    WriteBytes(target, "someone else's file");
    struct Case {
        const char* name;
        const char* suffix;  // which of the three files it stands in for
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a link to a file elsewhere", "",
         [&](const std::string& p) { std::filesystem::create_symlink(target, p); }},
        {"a link to nothing", "",
         [](const std::string& p) { std::filesystem::create_symlink("/nonexistent/x", p); }},
        {"a pipe", "", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", "", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a pipe as its log", "-wal",
         [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link as its shared memory", "-shm",
         [&](const std::string& p) { std::filesystem::create_symlink(target, p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        // For the log and shared memory a sound history is made first. SQLite removes both files
        // when the last connection closes, so their names are free for the pipe or link.
        if (*c.suffix) MakeHistory(2);
        c.make(Path() + c.suffix);
        GameRecordStore store;
        const auto opened = store.Open(Path());
        ASSERT_TRUE(opened.ok) << opened.message;
        EXPECT_NE(opened.message, "");
        // symlink_status looks at the name itself and does not follow a link. A regular file is
        // allowed because the open store may have made its own log or shared memory there.
        const auto kind = std::filesystem::symlink_status(Path() + c.suffix).type();
        EXPECT_TRUE(kind == std::filesystem::file_type::regular ||
                    kind == std::filesystem::file_type::not_found)
            << "still there: " << Path() << c.suffix;
        // A strange log or shared memory goes aside alone: the games stay.
        EXPECT_EQ(store.Count({}), *c.suffix ? 2 : 0);
        GameRecord r = SomeGame(3);
        std::string error;
        EXPECT_TRUE(store.Insert(r, error)) << error;
        // Checked after the insert, so a write that went through a link would show too.
        EXPECT_EQ(ReadBytes(target), "someone else's file");
    }
}

// SQLite takes a file of length zero for a database without tables, so there is nothing in it to
// keep aside.
TEST_F(GameRecordStoreTest, emptyFile_isANewHistory_notADamagedOne) {
    WriteBytes(Path(), "");
    GameRecordStore store;
    const auto opened = store.Open(Path());
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.setAsideAs, "");
    EXPECT_FALSE(std::filesystem::exists(Path() + ".rejected"));
}

TEST_F(GameRecordStoreTest, newerLayout_isLeftAsItIs_andNotWritten) {
    MakeHistory(2);
    // Version 3 is a layout the store does not know yet, and the added table is one it has no use
    // for.
    RawSql(Path(), "UPDATE schema_version SET version = 3; CREATE TABLE later(x);");
    // With the log moved into the main file, comparing that one file covers all the stored data.
    RawSql(Path(), "PRAGMA wal_checkpoint(TRUNCATE);");
    const std::string before = ReadBytes(Path());
    GameRecordStore store;
    const auto opened = store.Open(Path());
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.foundVersion, 3);
    EXPECT_EQ(opened.setAsideAs, "");
    EXPECT_NE(opened.message.find("newer version"), std::string::npos);
    // Equal bytes show that looking at the version wrote nothing, not even a change of layout.
    EXPECT_EQ(ReadBytes(Path()), before);
    EXPECT_FALSE(std::filesystem::exists(Path() + ".rejected"));
}

TEST_F(GameRecordStoreTest, firstLayout_isMigrated_withItsGamesAndMoveLists) {
    // The layout of version 1, as the first program with a history wrote it.
    RawSql(Path(),
           "CREATE TABLE schema_version(version INTEGER NOT NULL);"
           "INSERT INTO schema_version VALUES(1);"
           "CREATE TABLE games(id INTEGER PRIMARY KEY, started TEXT NOT NULL, ended TEXT NOT NULL,"
           " variant INTEGER NOT NULL, deal INTEGER, result TEXT NOT NULL, score INTEGER NOT NULL,"
           " time_ms INTEGER NOT NULL, moves INTEGER NOT NULL, undos INTEGER NOT NULL,"
           " hints INTEGER NOT NULL, redos INTEGER NOT NULL, demo INTEGER NOT NULL,"
           " actions TEXT NOT NULL, complete INTEGER NOT NULL);"
           "INSERT INTO games VALUES(1, '2025-01-01 08:00:00', '2025-01-01 08:10:00', 2, 77, 'won',"
           " 1120, 600000, 88, 0, 3, 1, 0, '1>2 d u', 1);"
           "INSERT INTO games VALUES(2, '2025-01-02 08:00:00', '2025-01-02 08:01:00', 4, NULL, "
           "'given up',"
           " 990, 60000, 10, 2, 0, 0, 1, '', 0);");
    GameRecordStore store;
    const auto opened = store.Open(Path());
    ASSERT_TRUE(opened.ok) << opened.message;
    // This is the version found before the migration, not the one the file has afterwards.
    EXPECT_EQ(opened.foundVersion, 1);
    EXPECT_EQ(opened.setAsideAs, "");
    EXPECT_EQ(store.Count({}), 2);
    const auto first = store.Find(1);
    ASSERT_TRUE(first);
    // Version 1 keeps the list in a column of games, while the current layout has a game_actions
    // table. Find must return the same text after the move.
    EXPECT_EQ(first->actions, "1>2 d u");
    EXPECT_EQ(first->deal, 77u);
    EXPECT_EQ(first->result, GameResult::Won);
    EXPECT_EQ(first->hints, 3);
    EXPECT_EQ(first->redos, 1);
    // Version 1 has no columns for the grade and the daily mark, so migrated games get neutral
    // values.
    EXPECT_EQ(first->grade, "");
    EXPECT_FALSE(first->daily);
    const auto second = store.Find(2);
    ASSERT_TRUE(second);
    // A NULL deal becomes an empty optional.
    EXPECT_FALSE(second->deal);
    EXPECT_TRUE(second->demo);
    EXPECT_FALSE(second->complete);
    // The same object is used again, so the file is released first and the next Open starts from
    // what is stored.
    store.Close();
    // Opened again: at the latest layout, nothing migrated twice.
    const auto again = store.Open(Path());
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.foundVersion, GameRecordStore::SchemaVersion);
    EXPECT_EQ(store.Count({}), 2);
}

TEST_F(GameRecordStoreTest, killedWhileWriting_keepsEveryStoredGameWhole) {
    // A child stores games as fast as it can and is killed at some point; what it reported
    // as stored must all be there, each game with its whole list, and the file must pass the
    // check without being set aside.
    const std::string longList = [] {
        // The list is nearly 15,000 characters long, more than three pages of 4096 bytes, so
        // storing one game takes several page writes and a kill can fall between them. Entry 105,
        // for example, is 1>5.
        std::string s;
        for (int i = 0; i < 3000; ++i)
            s += (i ? " " : "") + std::to_string(i % 104) + ">" + std::to_string(i % 10);
        return s;
    }();
    // The rounds share one file, so each round subtracts what was there before it.
    int before = 0;  // games stored by the earlier rounds
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        // No store is open here, as an SQLite connection must not be carried across a fork; the
        // one at the end of each round is closed with its scope.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            GameRecordStore store;
            // _exit ends the child without running the exit handlers it inherited from the test
            // process. The codes 3, 4 and 5 tell whether opening, inserting or reporting failed.
            if (!store.Open(Path()).ok) _exit(3);
            for (int i = 0;; ++i) {
                GameRecord r = SomeGame(i);
                r.actions = longList;
                std::string error;
                if (!store.Insert(r, error)) _exit(4);
                const char stored = 's';
                // The byte goes out only after Insert has returned, so the parent never counts a
                // game that is not yet stored.
                if (write(pipeEnds[1], &stored, 1) != 1) _exit(5);
            }
        }
        // The parent gives up its own write end; otherwise the last read loop would wait forever
        // instead of seeing the end of the pipe.
        close(pipeEnds[1]);
        // Wait for some stored games, then kill in the middle of the next ones.
        int reported = 0;
        // The rounds wait for 20, 35 and 50 reports, so the kill meets files of different sizes.
        char c;
        while (reported < 20 + round * 15 && read(pipeEnds[0], &c, 1) == 1) ++reported;
        // 300, 600 and 900 microseconds shift the kill to different points of an insert.
        std::this_thread::sleep_for(std::chrono::microseconds(300 * (round + 1)));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is gone, the bytes left in the pipe are counted too, as they stand for
        // games stored after the target was reached.
        waitpid(child, &status, 0);
        while (read(pipeEnds[0], &c, 1) == 1) ++reported;
        close(pipeEnds[0]);
        // A child that ended by itself was not interrupted while writing, so the round would prove
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);

        GameRecordStore store;
        const auto opened = store.Open(Path());
        ASSERT_TRUE(opened.ok) << opened.message;
        EXPECT_EQ(opened.setAsideAs, "") << opened.message;
        const int count = store.Count({});
        // Every game reported is there; at most the one under way when killed is more.
        EXPECT_GE(count - before, reported);
        EXPECT_LE(count - before, reported + 1);
        before = count;
        int whole = 0;
        store.ForEach([&](const GameRecord& r) {
            if (r.actions == longList) ++whole;
            return true;
        });
        // The count includes the games of earlier rounds, so a later kill must not have harmed
        // those either.
        EXPECT_EQ(whole, count);
    }
}

TEST_F(GameRecordStoreTest, queries_filterCountAndSummarise) {
    MakeHistory(120);
    GameRecordStore store;
    // The second argument opens the file for reading only, which is enough for queries.
    ASSERT_TRUE(store.Open(Path(), true).ok);
    EXPECT_EQ(store.Count({}), 120);
    // The filter is a variant and a result. 120 games over three variants give 40.
    EXPECT_EQ(store.Count({1, std::nullopt}), 40);
    // Variant 0 stands for all variants, and every fourth of the 120 games is won.
    EXPECT_EQ(store.Count({0, GameResult::Won}), 30);
    // Games 0, 12, 24, ... are won one-suit games.
    EXPECT_EQ(store.Count({1, GameResult::Won}), 10);
    const auto page = store.Page({1, GameResult::Won}, 0, 3);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].id, 109);  // newest first: game 108 is row 109
    EXPECT_EQ(page[1].id, 97);
    EXPECT_EQ(page[0].actions, "");  // lists are not read for the listing
    // Ten games match, so starting after nine leaves one, although five were asked for.
    EXPECT_EQ(store.Page({1, GameResult::Won}, 9, 5).size(), 1u);

    const GameRecordStore::Summary one = store.SummaryOf(1);
    EXPECT_EQ(one.games, 40);
    EXPECT_EQ(one.won, 10);
    // Won one-suit games are 0, 12, ..., 108; without undo those divisible by 5: 0, 60.
    EXPECT_EQ(one.wonWithoutUndo, 2);
    // The better of 500 + 0 and 500 + 60.
    EXPECT_EQ(one.bestScoreWithoutUndo, 560);
    // The best time is the lowest, 60000 ms from game 0; game 60 took 60060.
    EXPECT_EQ(one.bestTimeWithoutUndoMs, 60000);
    // Without hints those divisible by 7: 0, 84.
    EXPECT_EQ(one.wonWithoutHints, 2);
    // Game 84 gives 500 + 84.
    EXPECT_EQ(one.bestScoreWithoutHints, 584);
    // One-suit games left for a new one are 6, 18, ..., 114, and those restarted are 3, 15, ...,
    // 111: ten of each.
    EXPECT_EQ(one.leftByNewGame, 10);
    EXPECT_EQ(one.leftByRestart, 10);
    const auto series = store.Series(1);
    ASSERT_EQ(series.size(), 40u);
    // The series runs from the oldest game on: game 0 is won and game 3, the next with one suit,
    // was restarted. In the order of Page it would begin with game 117, which is lost.
    EXPECT_TRUE(series[0].won);
    EXPECT_FALSE(series[1].won);

    // A store that was never opened answers with zeros.
    const GameRecordStore::Summary none = GameRecordStore().SummaryOf(2);
    EXPECT_EQ(none.games, 0);
}

TEST_F(GameRecordStoreTest, readOnly_refusesAMissingFileOrAnOlderLayout) {
    GameRecordStore store;
    EXPECT_FALSE(store.Open(Path(), true).ok);
    // Opening for reading must not create the file, as a plain SQLite open would.
    EXPECT_FALSE(std::filesystem::exists(Path()));
    // An older layout would have to be migrated first, which means writing, so a read-only open
    // refuses it.
    RawSql(Path(),
           "CREATE TABLE schema_version(version INTEGER NOT NULL); INSERT INTO schema_version "
           "VALUES(1);");
    EXPECT_FALSE(store.Open(Path(), true).ok);
}
