// SPDX-License-Identifier: GPL-3.0-or-later
// The finder and the shortening: wins found on real deals replay through the game's own moves;
// shortening keeps a win and cuts what is undone.
#include <gtest/gtest.h>

#include "game/assist/solver_bridge.h"
#include "platform/random.h"
#include "solver/deal.h"
#include "solver/finder.h"
#include "solver/repair.h"
#include "solver/shorten.h"
#include "solver/shorter_win.h"
#include "support/game_fixture.h"

using solver::Move;
using solver::Position;
using solver::Verdict;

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

TEST(ShortenTest, searchFindsAShorterWayToALaterTable_withItsColumnsInAnotherOrder) {
    // Two suits left, each a run above its Ace; the stock is empty.
    Position start = Position::FromText({"KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "AS", "",
                                         "KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H", "AH"});
    for (int suit : {1, 1, 2, 2, 3, 4}) ASSERT_TRUE(start.AddRemovedSuit(suit));
    // The spades' run goes to another column first: a detour that no single move's removal
    // mends, and whose later table has the spades in column 2 rather than column 0.
    const std::vector<Move> detour = {{0, 2}, {3, 5}, {4, 5}, {1, 2}};
    ASSERT_TRUE(solver::ReplayWins(start, detour));
    EXPECT_EQ(solver::Shorten(start, detour).size(), detour.size());
    // One move (hearts home) reaches the table before the last move, its columns reordered:
    // the last move then names the column where the spades lie now.
    const std::vector<Move> cut = solver::ShortenBySearch(start, detour, 1);
    EXPECT_EQ(cut, (std::vector<Move>{{4, 3}, {1, 0}}));
    EXPECT_TRUE(solver::ReplayWins(start, cut));
    // Not a win: handed back as it is.
    const std::vector<Move> notAWin = {{1, 2}};
    EXPECT_EQ(solver::ShortenBySearch(start, notAWin, 2), notAWin);
    EXPECT_EQ(solver::ShorterWin(start, notAWin), notAWin);
}

TEST(ShorterWinTest, searchingAgainFromTheDeals_keepsAWinNoLongerThanTheShortening) {
    for (const int suits : {1, 2, 4}) {
        const Position start = solver::DealPosition(5, suits);
        const solver::SearchResult found = solver::FindWin(start, {});
        ASSERT_EQ(found.verdict, Verdict::Won) << suits;
        const std::vector<Move> shortened = solver::Shorten(start, found.moves);
        const std::vector<Move> shorter = solver::ShorterWin(start, found.moves);
        EXPECT_TRUE(solver::ReplayWins(start, shorter)) << suits;
        EXPECT_LE(shorter.size(), shortened.size()) << suits;
    }
}

TEST(RepairTest, aMoveOffTheKnownWin_isMendedWhereItCanBeTakenBack_andEveryMendReplays) {
    for (const int suits : {1, 4}) {
        const Position before = solver::DealPosition(2, suits);
        const solver::SearchResult found = solver::FindWin(before, {});
        ASSERT_EQ(found.verdict, Verdict::Won);
        const std::vector<Move> win = solver::Shorten(before, found.moves);
        std::vector<Move> legal;
        before.LegalMoves(legal);
        int mended = 0;
        for (const Move& m : legal) {
            Position now = before;
            now.Apply(m);
            const std::optional<std::vector<Move>> repaired =
                solver::RepairWin(before, win, now, m);
            if (repaired) {
                ++mended;
                EXPECT_TRUE(solver::ReplayWins(now, *repaired)) << solver::MoveText(m);
            }
            // A move the table allows back is always mended (back, then the known win).
            Position back = now;
            if (!m.IsDeal() && back.Apply({m.to, m.from}) && back == before) {
                EXPECT_TRUE(repaired.has_value()) << suits << " " << solver::MoveText(m);
            }
        }
        EXPECT_GT(mended, 0);
        // A line that is not a win mends nothing.
        Position now = before;
        now.Apply(legal.front());
        EXPECT_FALSE(solver::RepairWin(before, {legal.front()}, now, legal.front()).has_value());
    }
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

TEST(PositionUndoTest, undoingAMove_givesBackThePositionByteForByte) {
    // Along wins of real deals (with removals and deals) and every legal move on the way.
    auto expectEveryMoveUndone = [](const Position& p) {
        std::vector<Move> legal;
        p.LegalMoves(legal);
        for (const Move& m : legal) {
            Position q = p;
            Position::Change change;
            ASSERT_TRUE(q.Apply(m, change));
            q.Undo(change);
            ASSERT_EQ(q, p) << solver::MoveText(m) << "\n" << p.Text();
        }
    };
    for (const int suits : {1, 2, 4}) {
        const Position start = solver::DealPosition(suits == 4 ? 4 : 3, suits);
        solver::Budget budget;
        budget.seconds = 30;
        const solver::SearchResult found = solver::FindWin(start, budget);
        ASSERT_EQ(found.verdict, Verdict::Won) << suits << " suits";
        Position p = start;
        for (const Move& m : found.moves) {
            expectEveryMoveUndone(p);
            p.Apply(m);
        }
    }
    // A deal that completes a suit on a column (the King lay on a face-down card) and one on an
    // empty column; a move whose Ace completes a suit and turns the card below.
    Position dealt = Position::FromText({"#5D KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "", "9H"},
                                        {"AS 3C 4C 5C 6C 7C 8C 9C 10C JC"});
    expectEveryMoveUndone(dealt);
    Position::Change change;
    Position q = dealt;
    ASSERT_TRUE(q.Apply(Move::Deal(), change));
    EXPECT_EQ(q.RemovedCount(), 1);
    EXPECT_TRUE(q.FaceUp(0, 0));
    q.Undo(change);
    EXPECT_EQ(q, dealt);
    expectEveryMoveUndone(
        Position::FromText({"#5D KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "#4H AS"}));
}
