// The background file writer: the newest bytes of each file win, older pending ones are
// dropped, every outcome reaches the frame loop's queue, and the game saves through it while it
// plays. These tests also run under ThreadSanitizer (scripts/test --full).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/general.h"
#include "game/table_invariants.h"
#include "history/history.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "save/data_file.h"
#include "scoring/moves_menager.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"
#include "testing/state_reset.h"

using platform::FileWriter;

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ResetProcessState(); }
    void TearDown() override { testing_support::ResetProcessState(); }
    TempDir dir;
};

}  // namespace

TEST_F(FileWriterTest, theNewestBytesOfEachFileWin_olderPendingOnesAreDropped) {
    const std::string a = dir.str() + "/a.xml", b = dir.str() + "/b.xml";
    const int versions = 300;
    for (int v = 0; v < versions; ++v) {
        FileWriter::Submit(a, "a" + std::to_string(v) + std::string(2000, 'x'));
        FileWriter::Submit(b, "b" + std::to_string(v));
    }
    FileWriter::WaitIdle();
    EXPECT_EQ(Read(a), "a" + std::to_string(versions - 1) + std::string(2000, 'x'));
    EXPECT_EQ(Read(b), "b" + std::to_string(versions - 1));
    const auto results = FileWriter::TakeResults();
    EXPECT_LE(results.size(), static_cast<size_t>(2 * versions));
    std::set<std::string> paths;
    for (const auto& r : results) {
        EXPECT_TRUE(r.ok) << r.error;
        paths.insert(r.path);
    }
    EXPECT_EQ(paths, (std::set<std::string>{a, b}));
    EXPECT_TRUE(FileWriter::TakeResults().empty());
    EXPECT_FALSE(FileWriter::Busy());
}

TEST_F(FileWriterTest, aFailureIsReportedWithItsReason_theNextGoodWriteReplacesIt) {
    const std::string path = dir.str() + "/game.xml";
    FileWriter::Submit(path, "good");
    FileWriter::WaitIdle();
    platform::Files::SimulateFullDiskAfter(0);
    FileWriter::Submit(path, "lost");
    FileWriter::WaitIdle();
    platform::Files::SimulateFullDiskAfter(-1);
    auto results = FileWriter::TakeResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].reason, "No space left on device");
    EXPECT_NE(results[1].error.find(path), std::string::npos) << results[1].error;
    EXPECT_EQ(Read(path), "good");
    FileWriter::Submit(path, "again");
    FileWriter::WaitIdle();
    results = FileWriter::TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(Read(path), "again");
}

TEST_F(FileWriterTest, stopWritesWhatIsPending_andTheNextSubmitStartsItAgain) {
    const std::string path = dir.str() + "/settings.xml";
    for (int round = 0; round < 20; ++round) {
        FileWriter::Submit(path, "round " + std::to_string(round));
        FileWriter::Stop();
        EXPECT_EQ(Read(path), "round " + std::to_string(round));
    }
    FileWriter::Stop();  // twice is harmless
}

class SavingWhilePlayingTest : public GameTest {};

// The game plays on while every action is saved by the writer thread; the newest save is the
// game as it stands.
TEST_F(SavingWhilePlayingTest, everyActionIsSaved_andTheLastSaveIsTheGame) {
    NewGame(2);
    for (int action = 0; action < 60; ++action) {
        PlayingCard* from = General::Board[static_cast<size_t>(action % 10)];
        PlayingCard* to = General::Board[static_cast<size_t>((action * 7 + 3) % 10)];
        if (action % 9 == 8 && AddCards::licz >= 0)
            AddCards::MoveAdditionalCards();
        else if (action % 5 == 4)
            History::Back();
        else if (from && to)
            from->TryMove(to);
        backend->Step();
    }
    backend->Settle();
    const int moves = MovesMenager::Value();
    const size_t steps = History::StepsHistory.size();
    data_file::WaitUntilWritten();
    StartProgram();
    ASSERT_GT(General::ChosenGame, 0);
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_EQ(History::StepsHistory.size(), steps);
    EXPECT_EQ(table_invariants::Check(), "");
}
