// The finder, the shortening and the worker thread: wins found on real deals replay through
// the game's own moves; shortening keeps a win and cuts what is undone; the worker answers the
// newest position only and stops when told.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/solver_bridge.h"
#include "platform/random.h"
#include "solver/deal.h"
#include "solver/finder.h"
#include "solver/shorten.h"
#include "solver/worker.h"
#include "support/game_fixture.h"

using solver::Move;
using solver::Position;
using solver::Verdict;

namespace {

// Waits (generously: the machine may be busy) until the worker has an answer or is idle.
std::optional<solver::Answer> WaitForAnswer(solver::SolverWorker& worker, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (std::optional<solver::Answer> a = worker.Poll()) return a;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

// A late, easy position: seven suits gone, the last one in three pieces.
Position Endgame() {
    Position p = Position::FromText({"#7H 8H", "KH QH JH 10H 9H", "6H 5H 4H 3H 2H AH"});
    for (int i = 0; i < 7; ++i) p.AddRemovedSuit(4);
    return p;
}

}  // namespace

class FinderGameTest : public GameTest {};

TEST_F(FinderGameTest, winsFoundOnOneSuitDeals_replayThroughTheGame) {
    for (const std::uint32_t number : {1u, 3u, 7u}) {
        const Position start = solver::DealPosition(number, 1);
        solver::Budget budget;
        budget.seconds = 60;
        const solver::SearchResult found = solver::FindWin(start, budget);
        ASSERT_EQ(found.verdict, Verdict::Won) << "deal " << number;
        const std::vector<Move> moves = solver::Shorten(start, found.moves);
        EXPECT_LE(moves.size(), found.moves.size());
        platform::Random::Seed(number);
        NewGame(1);
        const solver_bridge::ReplayResult replay = solver_bridge::ReplayThroughGame(moves);
        EXPECT_TRUE(replay.won) << "deal " << number << ": " << replay.error;
    }
}

TEST(ShortenTest, cutsAMoveAndItsWayBack_andKeepsTheWin) {
    const Position start = solver::DealPosition(1, 1);
    const solver::SearchResult found = solver::FindWin(start, {});
    ASSERT_EQ(found.verdict, Verdict::Won);
    const std::vector<Move> shortest = solver::Shorten(start, found.moves);
    ASSERT_TRUE(solver::ReplayWins(start, shortest));
    // Somewhere along the win, a run moved from a face-up card to another column and straight
    // back changes nothing.
    std::vector<Move> legal, detour;
    Position p = start;
    std::size_t at = 0;
    for (; at < shortest.size() && detour.empty(); p.Apply(shortest[at++])) {
        p.LegalMoves(legal);
        for (const Move& m : legal) {
            Position there = p;
            there.Apply(m);
            if (!m.IsDeal() && there.Apply({m.to, m.from}) && there == p) {
                detour = {m, {m.to, m.from}, m, {m.to, m.from}};
                break;
            }
        }
    }
    ASSERT_FALSE(detour.empty());
    std::vector<Move> longer = shortest;
    longer.insert(longer.begin() + static_cast<std::ptrdiff_t>(at), detour.begin(), detour.end());
    ASSERT_TRUE(solver::ReplayWins(start, longer));
    const std::vector<Move> cut = solver::Shorten(start, longer);
    EXPECT_TRUE(solver::ReplayWins(start, cut));
    EXPECT_LE(cut.size(), shortest.size());
    // Moves that do not win are handed back as they are.
    start.LegalMoves(legal);
    const std::vector<Move> notAWin = {legal.front()};
    EXPECT_EQ(solver::Shorten(start, notAWin), notAWin);
}

TEST(PositionKeyTest, columnsAreInterchangeableOnlyOnceTheStockIsEmpty) {
    const Position a = Position::FromText({"KS QH", "#5D 4C", "", "7H"});
    const Position b = Position::FromText({"7H", "", "#5D 4C", "KS QH"});
    EXPECT_EQ(a.KeyOf(true), b.KeyOf(true));
    EXPECT_NE(a.KeyOf(false), b.KeyOf(false));
    const std::vector<std::string> deal = {"AS 2S 3S 4S 5S 6S 7S 8S 9S 10S"};
    const Position withStockA = Position::FromText({"KS QH", "#5D 4C", "", "7H"}, deal);
    const Position withStockB = Position::FromText({"7H", "", "#5D 4C", "KS QH"}, deal);
    EXPECT_NE(withStockA.KeyOf(true), withStockB.KeyOf(true));
    // The face of a card is part of the position.
    EXPECT_NE(Position::FromText({"#5D 4C"}).KeyOf(true),
              Position::FromText({"5D 4C"}).KeyOf(true));
}

TEST(MoveTextTest, compactFormRoundTrips_andRejectsOtherCharacters) {
    std::vector<Move> all{Move::Deal()};
    for (std::uint8_t from = 0; from < 10; ++from)
        for (std::uint8_t to = 0; to < 10; ++to)
            if (from != to) all.push_back({from, to});
    const std::string text = solver::EncodeMoves(all);
    EXPECT_EQ(text.size(), all.size());
    std::vector<Move> back;
    ASSERT_TRUE(solver::DecodeMoves(text, back));
    EXPECT_EQ(back, all);
    EXPECT_FALSE(solver::DecodeMoves("! ", back));
    EXPECT_FALSE(solver::DecodeMoves("~", back));
    ASSERT_TRUE(solver::ParseMoves(solver::MovesText(all), back));
    EXPECT_EQ(back, all);
    EXPECT_FALSE(solver::ParseMoves("3>7 dael", back));
}

TEST(SolverWorkerTest, answersTheNewestPositionOnly) {
    solver::SolverWorker worker;
    // A hard one first, then at once an easy one: only the easy one's answer comes back.
    worker.Submit(solver::DealPosition(5, 4), 1);
    worker.Submit(Endgame(), 2);
    const std::optional<solver::Answer> answer = WaitForAnswer(worker);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->generation, 2u);
    ASSERT_EQ(answer->verdict, Verdict::Won);
    EXPECT_TRUE(solver::ReplayWins(Endgame(), answer->solution));
    EXPECT_FALSE(worker.Poll().has_value());

    // A lost position is answered as proved.
    Position dead =
        Position::FromText({"#8H 7H", "KH", "#QH JH", "#10H 9H", "#6H 5H", "#4H 3H", "#2H AH",
                            "#KS #QS #JS #10S AS", "#9S #8S #7S 3S", "#6S #4S #2S 5S"});
    for (int i = 0; i < 6; ++i) dead.AddRemovedSuit(1);
    worker.Submit(dead, 3);
    const std::optional<solver::Answer> lost = WaitForAnswer(worker);
    ASSERT_TRUE(lost.has_value());
    EXPECT_EQ(lost->generation, 3u);
    EXPECT_EQ(lost->verdict, Verdict::Lost);
}

TEST(SolverWorkerTest, cancelStopsALongSearchPromptly) {
    solver::WorkerSettings settings;
    settings.seconds = 600;
    solver::SolverWorker worker(settings);
    worker.Submit(solver::DealPosition(5, 4), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(worker.Busy());
    worker.Cancel();
    // The bound is generous for a loaded machine; the bench measures the real delay.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (worker.Busy() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(worker.Busy());
    EXPECT_FALSE(worker.Poll().has_value());
}

TEST(FinderTest, stopsOnItsCancelFlag_andKeepsToItsMemoryLimit) {
    std::atomic<bool> cancel{false};
    solver::Budget budget;
    budget.seconds = 600;
    budget.cancel = &cancel;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        cancel = true;
    });
    const solver::SearchResult r = solver::FindWin(solver::DealPosition(5, 4), budget);
    stopper.join();
    EXPECT_EQ(r.verdict, Verdict::Unknown);
    EXPECT_EQ(r.stop, solver::StopReason::Cancelled);

    // With little room it keeps to it and goes on within it until the time is up.
    solver::Budget small;
    small.seconds = 0.3;
    small.memoryBytes = 1u << 20;
    const solver::SearchResult m = solver::FindWin(solver::DealPosition(5, 4), small);
    EXPECT_GT(m.nodes, 0u);
    EXPECT_LE(m.peakBytes, small.memoryBytes);
}
