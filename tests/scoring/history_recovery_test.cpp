// SPDX-License-Identifier: GPL-3.0-or-later
// The history keeps every finished game once whatever happens around its writing: a game whose
// ending reached the history but not the saved game (a kill in between) is not recorded a
// second time when the old save is continued; a game that ends while the disk is full is kept
// and recorded once there is room, at the latest at the next start; without a thread for the
// writer every game is still recorded, and the player is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "hints/hint.h"
#include "platform/file_writer.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "scoring/game_record_store.h"
#include "scoring/game_record_writer.h"
#include "scoring/game_recorder.h"
#include "support/faulty_sqlite.h"
#include "support/game_fixture.h"
#include "ui/buttons_action_menager.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

int StoredGames() {
    GameRecorder::Settle();
    GameRecordStore store;
    return store.Open(GameRecorder::DatabasePath(), true).ok ? store.Count({}) : -1;
}

class HistoryRecoveryTest : public GameTest {
  protected:
    // The failing disk is put under the library before the history is opened.
    void SetUp() override {
        faulty_sqlite::Set(false, false);
        GameTest::SetUp();
    }
    void TearDown() override {
        faulty_sqlite::Set(false, false);
        GameTest::TearDown();
    }
    // A game of deal 5 with a few hinted moves on the table.
    void SomeMoves(int suits) {
        DealNumber::Requested() = 5;
        NewGame(suits);
        for (int i = 0; i < 4 && !Hint::AllElements().empty(); ++i) {
            const HintElement& e = Hint::AllElements().front();
            e.What()->TryMove(e.Where());
            backend->Settle();
        }
    }
    std::string GamePath() const { return dataDir.str() + "/game.xml"; }
};

}  // namespace

TEST_F(HistoryRecoveryTest, gameRecorded_butKilledBeforeTheNewSave_isNotRecordedAgain) {
    SomeMoves(2);
    General::SaveGame();
    data_file::WaitUntilWritten();
    const std::string savedGame = ReadFile(GamePath());
    const std::string progress = ReadFile(GameRecorder::ProgressPath());
    EXPECT_NE(savedGame.find("<GameId>"), std::string::npos);
    ButtonsActionMenager::GiveUp();
    ASSERT_EQ(StoredGames(), 1);
    // Killed now: the row is in the history, the files on disk still hold the game.
    GameRecordWriter::Stop();
    data_file::WaitUntilWritten();
    WriteFile(GamePath(), savedGame);
    WriteFile(GameRecorder::ProgressPath(), progress);
    StartProgram();
    ASSERT_TRUE(backend->ClickButton("Continue"));
    backend->Settle();
    ButtonsActionMenager::GiveUp();
    EXPECT_EQ(StoredGames(), 1);
    EXPECT_EQ(GameRecorder::RecordCount(), 1);
}

TEST_F(HistoryRecoveryTest, savedGameWithoutAnIdentity_stillLoads_andGetsOne) {
    SomeMoves(1);
    General::SaveGame();
    data_file::WaitUntilWritten();
    std::string text = ReadFile(GamePath());
    const size_t at = text.find("<GameId>");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, text.find("</GameId>") + 9 - at);  // as an older build wrote it
    WriteFile(GamePath(), text);
    StartProgram();
    ASSERT_GT(General::ChosenGame(), 0);
    ASSERT_TRUE(backend->ClickButton("Continue"));
    backend->Settle();
    General::SaveGame();
    data_file::WaitUntilWritten();
    EXPECT_NE(ReadFile(GamePath()).find("<GameId>"), std::string::npos);
    ButtonsActionMenager::GiveUp();
    EXPECT_EQ(StoredGames(), 1);
}

TEST_F(HistoryRecoveryTest, gameEndedOnAFullDisk_isKept_andRecordedOnceThereIsRoom) {
    GameRecorder::Settle();  // the history is open before the disk fills
    {
        faulty_sqlite::Scope fullDisk(false, true);
        SomeMoves(2);
        ButtonsActionMenager::GiveUp();
        EXPECT_EQ(StoredGames(), 0);
        EXPECT_EQ(GameRecorder::UnrecordedCount(), 1);
        EXPECT_NE(GameRecorder::Notice().find("kept"), std::string::npos) << GameRecorder::Notice();
        data_file::WaitUntilWritten();
        EXPECT_NE(ReadFile(GameRecorder::UnrecordedPath()).find("result given up"),
                  std::string::npos);
    }
    // Room again: the next try records it.
    GameRecorder::RetryNow();
    EXPECT_EQ(StoredGames(), 1);
    EXPECT_EQ(GameRecorder::UnrecordedCount(), 0);

    // Still full when the program quits: the next start records it.
    {
        faulty_sqlite::Scope fullDisk(false, true);
        SomeMoves(4);
        ButtonsActionMenager::GiveUp();
        EXPECT_EQ(StoredGames(), 1);
        EXPECT_EQ(GameRecorder::UnrecordedCount(), 1);
        platform::Runtime::Get().ApplicationQuit();
    }
    StartProgram();
    EXPECT_EQ(StoredGames(), 2);
    EXPECT_EQ(GameRecorder::UnrecordedCount(), 0);
    data_file::WaitUntilWritten();
    EXPECT_EQ(ReadFile(GameRecorder::UnrecordedPath()), "");
}

TEST_F(HistoryRecoveryTest, noThreadForTheWriter_everyGameIsRecorded_andThePlayerIsTold) {
    StartProgram([] {
        GameRecordWriter::RefuseThreadsForTests(true);
        platform::FileWriter::SimulateNoThreads(true);
    });
    SomeMoves(1);
    ButtonsActionMenager::GiveUp();
    SomeMoves(2);
    ButtonsActionMenager::GiveUp();
    EXPECT_EQ(StoredGames(), 2);
    EXPECT_NE(GameRecorder::Notice().find("no thread"), std::string::npos)
        << GameRecorder::Notice();
}
