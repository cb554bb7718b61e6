// SPDX-License-Identifier: GPL-3.0-or-later
// The background file writer: the newest bytes of each file win, older pending ones are
// dropped, every outcome reaches the frame loop's queue, and the game saves through it while it
// plays. These tests also run under ThreadSanitizer (scripts/test --full).
#include "platform/file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/solver_link.h"
#include "game/assist/win_status.h"
#include "game/controller/general.h"
#include "game/controller/table_invariants.h"
#include "history/history.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/runtime.h"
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
    // Held, the thread writes nothing until every version is queued: each file is written once.
    FileWriter::Hold();
    for (int v = 0; v < versions; ++v) {
        FileWriter::Submit(a, "a" + std::to_string(v) + std::string(2000, 'x'));
        FileWriter::Submit(b, "b" + std::to_string(v));
    }
    EXPECT_TRUE(FileWriter::Busy());
    EXPECT_FALSE(std::filesystem::exists(a));
    FileWriter::Release();
    FileWriter::WaitIdle();
    EXPECT_EQ(Read(a), "a" + std::to_string(versions - 1) + std::string(2000, 'x'));
    EXPECT_EQ(Read(b), "b" + std::to_string(versions - 1));
    const auto results = FileWriter::TakeResults();
    EXPECT_EQ(results.size(), 2u);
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

TEST_F(FileWriterTest, stopWritesWhatIsHeld) {
    const std::string path = dir.str() + "/game.xml";
    FileWriter::Hold();
    FileWriter::Submit(path, "held");
    FileWriter::Stop();
    EXPECT_EQ(Read(path), "held");
}

// When the system gives no thread, each file is written at once on the caller's thread, with
// the same results, and the writer keeps working that way; asked for (a build without threads),
// the same path is taken.
TEST_F(FileWriterTest, withoutAThread_filesAreWrittenAtOnce_withTheirResults) {
    const std::string path = dir.str() + "/game.xml";
    for (const bool simulated : {true, false}) {
        SCOPED_TRACE(simulated ? "no thread to be had" : "asked for");
        testing_support::ResetProcessState();
        if (simulated)
            FileWriter::SimulateNoThreads(true);
        else
            FileWriter::WriteInForeground(true);
        FileWriter::Submit(path, "first");
        EXPECT_TRUE(FileWriter::WritesInForeground());
        EXPECT_EQ(Read(path), "first");  // no wait: it is on disk when Submit returns
        platform::Files::SimulateFullDiskAfter(0);
        FileWriter::Submit(path, "lost");
        platform::Files::SimulateFullDiskAfter(-1);
        FileWriter::Submit(path, "second");
        EXPECT_EQ(Read(path), "second");
        FileWriter::WaitIdle();
        EXPECT_FALSE(FileWriter::Busy());
        const auto results = FileWriter::TakeResults();
        ASSERT_EQ(results.size(), 3u);
        EXPECT_TRUE(results[0].ok);
        EXPECT_FALSE(results[1].ok);
        EXPECT_EQ(results[1].reason, "No space left on device");
        EXPECT_TRUE(results[2].ok);
    }
}

class SavingWhilePlayingTest : public GameTest {};

// Without threads for the writer and the solver the game starts, plays and saves every action,
// and the status line says the solver is missing.
TEST_F(SavingWhilePlayingTest, withoutThreads_theGamePlaysAndSaves_andSaysTheSolverIsMissing) {
    withSolver = true;
    StartProgram([] {
        FileWriter::SimulateNoThreads(true);
        SolverLink::SimulateNoThread() = true;
    });
    NewGame(2);
    for (int action = 0; action < 10; ++action) {
        PlayingCard* from = General::Board()[static_cast<size_t>(action % 10)];
        PlayingCard* to = General::Board()[static_cast<size_t>((action * 7 + 3) % 10)];
        if (from && to) from->TryMove(to);
        if (action == 5) AddCards::MoveAdditionalCards();
        backend->Step();
    }
    backend->Settle();
    backend->Step();
    EXPECT_TRUE(FileWriter::WritesInForeground());
    EXPECT_TRUE(SolverLink::Unavailable());
    EXPECT_EQ(platform::Runtime::Get()
                  .scene()
                  .Find("WinStatusLabel")
                  ->GetComponent<platform::TextLabel>()
                  ->text,
              WinStatus::NoSolver);
    const int moves = MovesMenager::Value();
    const size_t steps = History::StepsHistory().size();
    StartProgram();
    ASSERT_EQ(General::ChosenGame(), 2);
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_EQ(History::StepsHistory().size(), steps);
}

// The game plays on while every action is saved by the writer thread; the newest save is the
// game as it stands.
TEST_F(SavingWhilePlayingTest, everyActionIsSaved_andTheLastSaveIsTheGame) {
    NewGame(2);
    for (int action = 0; action < 60; ++action) {
        PlayingCard* from = General::Board()[static_cast<size_t>(action % 10)];
        PlayingCard* to = General::Board()[static_cast<size_t>((action * 7 + 3) % 10)];
        if (action % 9 == 8 && AddCards::licz() >= 0)
            AddCards::MoveAdditionalCards();
        else if (action % 5 == 4)
            History::Back();
        else if (from && to)
            from->TryMove(to);
        backend->Step();
    }
    backend->Settle();
    const int moves = MovesMenager::Value();
    const size_t steps = History::StepsHistory().size();
    data_file::WaitUntilWritten();
    StartProgram();
    ASSERT_GT(General::ChosenGame(), 0);
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_EQ(History::StepsHistory().size(), steps);
    EXPECT_EQ(table_invariants::Check(), "");
}
