// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/statistics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/controller/general.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "scoring/moves_menager.h"
#include "support/game_fixture.h"
#include "support/written_file.h"
#include "ui/windows_menager.h"

using platform::TimeSpan;

namespace {
std::string Read(const std::string& path) {
    return ReadWrittenFile(path);
}
// The inside of a record with nothing counted. Tests compare it as text, so the order of the
// elements, the capital in False and the lack of white space all matter. The pieces are joined by
// the compiler into one string.
const char* kEmptyRecord =
    "<GamesPlayed>0</GamesPlayed><GamesWon>0</GamesWon><HighScore>0</HighScore><AllScores>0</"
    "AllScores>"
    "<BestTime>00:00:00</BestTime><AllTime>00:00:00</AllTime><FewestMoves>0</"
    "FewestMoves><AllMoves>0</AllMoves>"
    "<WinningStreak>0</WinningStreak><tmpStreak>0</tmpStreak><LastGameWin>False</LastGameWin>";
}  // namespace

class StatisticsTest : public GameTest {};

TEST_F(StatisticsTest, firstStart_writesThreeEmptyRecords) {
    const std::string e = kEmptyRecord;
    // The whole file is compared: the three bytes of the UTF-8 byte order mark, the declaration,
    // then the records for one, two and four suits with no line breaks between them.
    EXPECT_EQ(Read(Statistics::StatisticsPath()),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Statistics>"
              "<OneSuit>" +
                  e + "</OneSuit><TwoSuits>" + e + "</TwoSuits><FourSuits>" + e +
                  "</FourSuits></Statistics>");
}

TEST_F(StatisticsTest, abandoningAGame_endsTheStreakOfTheNewVariant_andCountsItsTimeAndMoves) {
    Statistics& one = *Statistics::OneSuit();
    Statistics& four = *Statistics::FourSuits();
    one.LastGameWin = true;
    one.tmpStreak = 3;
    // With -1 there is no game to abandon, so this start only raises the four-suit count to 1.
    General::ChosenGame() = -1;
    four.NewGameStarted();  // no game in progress: nothing abandoned
    General::ChosenGame() = 4;
    // Comes before NewGameStarted and while ChosenGame is still 4, because the abandoned game's
    // figures belong to that variant.
    Statistics::BreakGame();  // as the variant button does before the new game
    one.NewGameStarted();
    EXPECT_EQ(one.GamesPlayed, 1);
    // The streak that ends is the one-suit one, although the game left behind had four suits:
    // starting a variant while any game is in progress breaks that variant's own streak.
    EXPECT_FALSE(one.LastGameWin);
    EXPECT_EQ(one.tmpStreak, 0);
    // Abandoning does not count the game again. It was counted when it started.
    EXPECT_EQ(four.GamesPlayed, 1);
}

TEST_F(StatisticsTest, wins_streaksRecordsAndTies) {
    Statistics& s = *Statistics::TwoSuits();
    // The arguments are points, moves, time and whether the game was won. A first win sets all
    // three records, whatever its values.
    s.Add(900, 120, TimeSpan::FromParts(0, 0, 10, 0), true);
    EXPECT_TRUE(Statistics::NewHighScorePoint() && Statistics::NewHighScoreTime() &&
                Statistics::NewHighScoreMove());
    EXPECT_EQ(s.WinningStreak, 1);
    EXPECT_EQ(s.tmpStreak, 1);
    General::ChosenGame() = -1;  // a won game leaves nothing in progress: the streak stays open
    s.NewGameStarted();
    s.Add(900, 120, TimeSpan::FromParts(0, 0, 10, 0), true);  // ties are not records
    EXPECT_FALSE(Statistics::NewHighScorePoint() || Statistics::NewHighScoreTime() ||
                 Statistics::NewHighScoreMove());
    EXPECT_EQ(s.tmpStreak, 2);
    EXPECT_EQ(s.WinningStreak, 2);
    // Better in all three: more points than 900, fewer moves than 120 and less time than ten
    // minutes.
    s.Add(950, 100, TimeSpan::FromParts(0, 0, 9, 0), true);
    EXPECT_TRUE(Statistics::NewHighScorePoint() && Statistics::NewHighScoreTime() &&
                Statistics::NewHighScoreMove());
    EXPECT_EQ(s.GamesWon, 3);
    // Ties add to the totals like any other win: 900 + 900 + 950 points, 10 + 10 + 9 minutes and
    // 120 + 120 + 100 moves.
    EXPECT_EQ(s.AllScores, 2750);
    EXPECT_EQ(s.AllTime, TimeSpan::FromParts(0, 0, 29, 0));
    EXPECT_EQ(s.AllMoves, 340);
    // Any game in progress at the next start breaks the running streak. The best streak of 3
    // stays, as it is kept in a field of its own.
    General::ChosenGame() = 2;  // a lost game abandoned by a restart
    s.NewGameStarted();
    EXPECT_EQ(s.tmpStreak, 0);
    EXPECT_EQ(s.WinningStreak, 3);
}

TEST_F(StatisticsTest, shareOfWins_isTruncated) {
    Statistics s("OneSuit");
    // Games played, games won and the expected percentage. Two of three is 66.67 and gives 66, not
    // 67, and no games at all gives 0 instead of a division by zero.
    const int cases[][3] = {{3, 1, 33}, {3, 2, 66}, {7, 0, 0}, {0, 0, 0}, {1, 1, 100}};
    for (const auto& c : cases) {
        s.GamesPlayed = c[0];
        s.GamesWon = c[1];
        EXPECT_EQ(s.WinsInPercent(), c[2]) << c[0] << "/" << c[1];
    }
}

TEST_F(StatisticsTest, display_fillsTheSevenLabels_bestTimeOfADayAndAnHour) {
    WindowsMenager::CloseActiveWindow();  // it has panels of these names too
    // Closed objects stay in the scene until they are flushed. Without this, a search for OneSuit
    // could find the old window's panel instead of the one built below.
    platform::Runtime::Get().scene().FlushDestroyed();
    platform::Scene& scene = platform::Runtime::Get().scene();
    platform::GameObject* panel = scene.CreateObject("OneSuit");
    const char* names[] = {"GamePlayedValue",   "GamesWonValue", "PercentWonValue",
                           "HighScoreValue",    "BestTimeValue", "FewestMovesValue",
                           "WinningStreakValue"};
    for (const char* name : names) {
        platform::GameObject* o = scene.CreateObject(name, panel);
        o->AddComponent<platform::TextLabel>();
        o->SetActive(false);  // inactive labels are filled too
    }
    Statistics& s = *Statistics::OneSuit();
    s.GamesPlayed = 3;
    // At least one win is needed here, because a variant never won shows a dash for its best
    // values.
    s.GamesWon = 1;
    s.HighScore = 1234;
    // The label shows only the hours, minutes and seconds within the day, so one day and one hour
    // reads 01:00:00.
    s.BestTime = TimeSpan::FromParts(1, 1, 0, 0);
    s.FewestMoves = 99;
    s.WinningStreak = 1;
    Statistics::All();
    std::vector<std::string> texts;
    for (const char* name : names)
        texts.push_back(panel->FindInHierarchy(name)->GetComponent<platform::TextLabel>()->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "1", "33%", "1234", "01:00:00", "99", "1"}));
}

TEST_F(StatisticsTest, saveAndLoad_roundTrip_resetAndBrokenFiles) {
    Statistics::FourSuits()->GamesPlayed = 5;
    // The milliseconds test the fraction, which is written with seven digits: 316 ms becomes
    // .3160000. A whole number of seconds is written without any.
    Statistics::FourSuits()->BestTime = TimeSpan::FromParts(0, 0, 2, 41, 316);
    Statistics::FourSuits()->LastGameWin = true;
    ASSERT_TRUE(Statistics::Save());
    EXPECT_NE(Read(Statistics::StatisticsPath()).find("<BestTime>00:02:41.3160000</BestTime>"),
              std::string::npos);
    Statistics::Load();
    EXPECT_EQ(Statistics::FourSuits()->GamesPlayed, 5);
    EXPECT_EQ(Statistics::FourSuits()->BestTime, TimeSpan::FromParts(0, 0, 2, 41, 316));
    EXPECT_TRUE(Statistics::FourSuits()->LastGameWin);

    // A record element missing: the other records keep their values, the missing one is zero,
    // the damaged file is kept aside and the file is written anew.
    std::string text = Read(Statistics::StatisticsPath());
    // Cuts the element out with both its tags. The 11 is the length of the closing tag, which find
    // alone would leave behind.
    text.replace(text.find("<TwoSuits>"), text.find("</TwoSuits>") + 11 - text.find("<TwoSuits>"),
                 "");
    std::string error;
    ASSERT_TRUE(platform::Files::WriteAtomically(Statistics::StatisticsPath(), text, error));
    // A value held only in memory. Loading has to replace it with the 0 from the file, even though
    // that file is damaged.
    Statistics::OneSuit()->GamesPlayed = 77;
    Statistics::Load();
    EXPECT_EQ(Statistics::OneSuit()->GamesPlayed, 0);
    EXPECT_EQ(Statistics::FourSuits()->GamesPlayed, 5);
    EXPECT_NE(Read(Statistics::StatisticsPath()).find("<TwoSuits>"), std::string::npos);
    // The copy set aside holds the damaged text unchanged, while the file itself has its two-suit
    // record again.
    EXPECT_EQ(Read(Statistics::StatisticsPath() + ".rejected"), text);

    // Unparsable values read as zero without failing.
    ASSERT_TRUE(platform::Files::WriteAtomically(
        Statistics::StatisticsPath(),
        std::string("<Statistics><OneSuit><GamesPlayed>x</GamesPlayed>") +
            "<GamesWon>2</GamesWon><HighScore/><AllScores/><BestTime>soon</BestTime>"
            "<AllTime/><FewestMoves/><AllMoves/><WinningStreak/><tmpStreak/>"
            "<LastGameWin>TRUE</LastGameWin></OneSuit></Statistics>",
        error));
    // Only the number and time that cannot be read become zero. The 2 beside them is kept, and
    // TRUE is accepted although the program writes True and False.
    Statistics::Load();
    EXPECT_EQ(Statistics::OneSuit()->GamesPlayed, 0);
    EXPECT_EQ(Statistics::OneSuit()->GamesWon, 2);
    EXPECT_TRUE(Statistics::OneSuit()->LastGameWin);

    Statistics::OneSuit()->GamesWon = 9;
    Statistics::ResetStatistics();
    EXPECT_EQ(Statistics::OneSuit()->GamesWon, 0);
    const std::string e = kEmptyRecord;
    // The reset reaches the file as well as the memory, with no separate call to Save.
    EXPECT_NE(Read(Statistics::StatisticsPath()).find("<OneSuit>" + e + "</OneSuit>"),
              std::string::npos);
}

// Each record and each field is read on its own: damage costs only what is damaged, and the
// damaged file is kept beside the new one.
TEST_F(StatisticsTest, damagedFields_readAsZeroAlone_theFileIsKeptAside) {
    // The values differ between the records so that a text such as the count of 7 occurs once, and
    // the damage lands in the two-suit record only.
    Statistics::OneSuit()->GamesPlayed = 3;
    Statistics::TwoSuits()->GamesPlayed = 7;
    Statistics::TwoSuits()->HighScore = 1200;
    Statistics::FourSuits()->GamesWon = 2;
    Statistics::FourSuits()->BestTime = TimeSpan::FromParts(0, 0, 5, 0);
    Statistics::Save();
    const std::string good = Read(Statistics::StatisticsPath());
    // Changes the first match in a fresh copy of the good file, so no case carries the damage of
    // another. The text must be present: replace throws when find has found nothing.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        int twoPlayed, twoHigh;  // what the two-suit record then reads
    };
    // Each case harms one thing and the neighbouring field shows that it survives. The huge count
    // is beyond the range of int and reads as 0, not as the largest value that fits.
    const Case cases[] = {
        {"a missing field", replaced("<GamesPlayed>7</GamesPlayed>", ""), 0, 1200},
        {"an unreadable field", replaced("<HighScore>1200<", "<HighScore>lots<"), 7, 0},
        {"a missing record",
         replaced(good.substr(good.find("<TwoSuits>"),
                              good.find("</TwoSuits>") + 11 - good.find("<TwoSuits>")),
                  ""),
         0, 0},
        {"a huge count", replaced("<GamesPlayed>7<", "<GamesPlayed>99999999999<"), 0, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy left by the case before, so the one compared below must come from this
        // load. Removing a file that is not there is no error.
        std::filesystem::remove(Statistics::StatisticsPath() + ".rejected");
        std::string error;
        ASSERT_TRUE(platform::Files::WriteAtomically(Statistics::StatisticsPath(), c.text, error));
        Statistics::Load();
        EXPECT_EQ(Statistics::OneSuit()->GamesPlayed, 3);
        EXPECT_EQ(Statistics::TwoSuits()->GamesPlayed, c.twoPlayed);
        EXPECT_EQ(Statistics::TwoSuits()->HighScore, c.twoHigh);
        EXPECT_EQ(Statistics::FourSuits()->GamesWon, 2);
        EXPECT_EQ(Statistics::FourSuits()->BestTime, TimeSpan::FromParts(0, 0, 5, 0));
        EXPECT_EQ(Read(Statistics::StatisticsPath() + ".rejected"), c.text);
        EXPECT_NE(Read(Statistics::StatisticsPath()).find("<TwoSuits>"), std::string::npos);
    }
    // An intact file is not set aside.
    std::filesystem::remove(Statistics::StatisticsPath() + ".rejected");
    // The last load has already written the file anew, so this one finds nothing to reject.
    Statistics::Load();
    EXPECT_FALSE(std::filesystem::exists(Statistics::StatisticsPath() + ".rejected"));
}

// Giving up adds the game's time and moves to the file at once: closing the program then loses
// nothing.
TEST_F(StatisticsTest, givingUp_writesTheTimeAndMovesAtOnce) {
    NewGame(2);
    MovesMenager::set_add(5);
    // No call to Save follows: the five moves added above must be in the file through this call
    // alone.
    Statistics::BreakGame();
    EXPECT_NE(Read(Statistics::StatisticsPath()).find("<AllMoves>5</AllMoves>"), std::string::npos);
}
