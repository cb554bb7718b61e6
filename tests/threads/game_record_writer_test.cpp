// SPDX-License-Identifier: GPL-3.0-or-later
// The history's writer thread: games handed over while it writes are all stored in order,
// every job's outcome reaches the queue the frame loop drains, and a stopped writer starts
// again on the same database. These tests also run under ThreadSanitizer.
#include "scoring/game_record_writer.h"

#include <gtest/gtest.h>

#include <thread>

#include "scoring/game_record_store.h"
#include "support/temp_dir.h"
#include "testing/state_reset.h"

namespace {

class GameRecordWriterTest : public ::testing::Test {
  protected:
    void SetUp() override { testing_support::ResetProcessState(); }
    void TearDown() override { testing_support::ResetProcessState(); }
    std::string Path() const { return dir.str() + "/history.sqlite"; }
    TempDir dir;
};

GameRecord Game(int n) {
    GameRecord g;
    g.started = g.ended = "2026-12-24 20:00:00";
    g.variant = 2;
    g.deal = static_cast<std::uint32_t>(n);
    g.moves = n;
    g.actions = "d";
    return g;
}

}  // namespace

TEST_F(GameRecordWriterTest, gamesHandedOverWhileItWrites_areAllStoredInOrder) {
    using Kind = GameRecordWriter::Result::Kind;
    GameRecordWriter::Open(Path());
    // Handed over from the frame loop while the writer is busy opening and storing.
    std::vector<GameRecordWriter::Result> results;
    for (int i = 0; i < 200; ++i) {
        GameRecordWriter::Submit(Game(i));
        if (i % 16 == 0) {
            auto some = GameRecordWriter::TakeResults();
            results.insert(results.end(), some.begin(), some.end());
            std::this_thread::yield();
        }
    }
    GameRecordWriter::Export(dir.str() + "/history.csv");
    GameRecordWriter::WaitIdle();
    auto rest = GameRecordWriter::TakeResults();
    results.insert(results.end(), rest.begin(), rest.end());
    ASSERT_EQ(results.size(), 202u);
    EXPECT_EQ(results.front().kind, Kind::Opened);
    EXPECT_EQ(results.front().count, 0);
    for (size_t i = 1; i <= 200; ++i) {
        EXPECT_EQ(results[i].kind, Kind::Stored) << results[i].message;
        EXPECT_EQ(results[i].id, static_cast<long long>(i));
    }
    EXPECT_EQ(results.back().kind, Kind::Exported);
    EXPECT_EQ(results.back().count, 200);

    GameRecordStore store;
    ASSERT_TRUE(store.Open(Path(), true).ok);
    const auto newest = store.Page({}, 0, 1);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0].deal, 199u);
}

TEST_F(GameRecordWriterTest, stoppedWriter_startsAgainOnTheSameDatabase) {
    GameRecordWriter::Open(Path());
    GameRecordWriter::Submit(Game(1));
    GameRecordWriter::Stop();  // stores what was queued first
    GameRecordWriter::Submit(Game(2));
    GameRecordWriter::WaitIdle();
    const auto results = GameRecordWriter::TakeResults();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].kind, GameRecordWriter::Result::Kind::Stored) << results[2].message;
    GameRecordStore store;
    ASSERT_TRUE(store.Open(Path(), true).ok);
    EXPECT_EQ(store.Count({}), 2);
}

TEST_F(GameRecordWriterTest, aGameWithoutAnOpenHistory_isAFailureInTheQueue_notACrash) {
    GameRecordWriter::Submit(Game(1));
    GameRecordWriter::WaitIdle();
    const auto results = GameRecordWriter::TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].kind, GameRecordWriter::Result::Kind::StoreFailed);
    EXPECT_EQ(results[0].message, "the game history is not open");
}
