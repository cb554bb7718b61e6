// SPDX-License-Identifier: GPL-3.0-or-later
// The prover against a plain breadth-first search over every legal move, on small positions
// (the last suit or two on the table, sometimes one stock deal): both must agree whether the
// position can be won, and a win found must replay.
#include "solver/prover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <unordered_set>

#include "solver/finder.h"

using solver::Card;
using solver::Move;
using solver::Position;
using solver::Verdict;

namespace {

enum class Known { Winnable, Unwinnable, TooBig };

// The whole position, byte for byte (unused places are zero): equal keys, equal positions.
std::string PlainKey(const Position& p) {
    return std::string(reinterpret_cast<const char*>(&p), sizeof p);
}

// Every position reachable from p over every legal move, each position kept whole: nothing
// of the solver's keys, pruning or order is used here.
Known BruteForce(const Position& start, std::size_t limit) {
    std::unordered_set<std::string> seen{PlainKey(start)};
    std::deque<Position> queue{start};
    std::vector<Move> moves;
    while (!queue.empty()) {
        const Position p = queue.front();
        queue.pop_front();
        p.LegalMoves(moves);
        for (const Move& m : moves) {
            Position q = p;
            q.Apply(m);
            if (q.Won()) return Known::Winnable;
            if (seen.insert(PlainKey(q)).second) queue.push_back(q);
            if (seen.size() > limit) return Known::TooBig;
        }
    }
    return Known::Unwinnable;
}

// The last suit (hearts) cut into a few runs, laid on some columns (a run sometimes face
// down under another), and single spades that make no suit on the other columns, now and then
// on a face-down spade; with `stock`, one stock deal of spades too. Such a table often cannot
// be won.
Position RandomSmallPosition(std::mt19937& r, bool stock) {
    std::vector<std::vector<Card>> runs(1);
    for (int rank = 13; rank >= 1; --rank) {
        if (rank < 13 && r() % 4 == 0) runs.emplace_back();
        runs.back().push_back(solver::MakeCard(3, rank));
    }
    std::shuffle(runs.begin(), runs.end(), r);
    Position p;
    for (int i = 0; i < 7; ++i) p.AddRemovedSuit(1);
    const int heartColumns = std::max(1, static_cast<int>(runs.size()) - static_cast<int>(r() % 3));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int c =
            static_cast<int>(i < static_cast<std::size_t>(heartColumns) ? i : r() % heartColumns);
        const bool faceDown = p.Size(c) == p.FaceDown(c) && r() % 2 == 0 &&
                              i < static_cast<std::size_t>(heartColumns);
        for (const Card card : runs[i]) p.Push(c, card, !faceDown);
    }
    // Mostly Kings on top, which only move into an empty column: few positions to go through.
    auto spade = [&] { return solver::MakeCard(4, 1 + static_cast<int>(r() % 12)); };
    const int empty = static_cast<int>(r() % 2);
    for (int c = heartColumns; c < 10 - empty; ++c) {
        if (r() % 2 == 0) p.Push(c, spade(), false);
        p.Push(c, r() % 4 == 0 ? spade() : solver::MakeCard(4, 13), true);
    }
    if (stock) {
        std::array<Card, 10> group{};
        for (Card& c : group) c = spade();
        p.PushStockGroup(group);
    }
    return p;
}

}  // namespace

TEST(ProverTest, agreesWithABruteForceSearch_onSmallPositions) {
    std::mt19937 r(2026);
    int winnable = 0, unwinnable = 0;
    solver::Budget budget;
    budget.seconds = 30;  // these are small: a budget never decides here
    budget.memoryBytes = 8u << 20;
    for (int i = 0; i < 120; ++i) {
        const Position p = RandomSmallPosition(r, i % 4 == 3);
        const Known known = BruteForce(p, 5000);
        if (known == Known::TooBig) continue;
        SCOPED_TRACE(p.Text());
        const solver::SearchResult proof = solver::Prove(p, budget);
        ASSERT_NE(proof.verdict, Verdict::Unknown);
        EXPECT_EQ(proof.verdict == Verdict::Won, known == Known::Winnable);
        if (proof.verdict == Verdict::Won) {
            EXPECT_TRUE(solver::ReplayWins(p, proof.moves));
        }
        // The finder never claims a win that is not there, and its wins replay.
        const solver::SearchResult found = solver::FindWin(p, budget);
        EXPECT_NE(found.verdict, Verdict::Lost);
        if (found.verdict == Verdict::Won) {
            EXPECT_TRUE(solver::ReplayWins(p, found.moves));
        }
        if (known == Known::Unwinnable) {
            EXPECT_NE(found.verdict, Verdict::Won);
            EXPECT_EQ(found.stop, solver::StopReason::Finished);  // gave up: all was tried
        }
        (known == Known::Winnable ? winnable : unwinnable)++;
    }
    // Both answers were asked for often enough to mean something.
    EXPECT_GE(winnable, 10);
    EXPECT_GE(unwinnable, 10);
}

TEST(ProverTest, provesAHandMadeDeadEnd_andFindsAHandMadeWin) {
    // Every column filled, only odd ranks on top, the rest face down: no move at all.
    Position dead =
        Position::FromText({"#8H 7H", "KH", "#QH JH", "#10H 9H", "#6H 5H", "#4H 3H", "#2H AH",
                            "#KS #QS #JS #10S AS", "#9S #8S #7S 3S", "#6S #4S #2S 5S"});
    for (int i = 0; i < 6; ++i) dead.AddRemovedSuit(1);
    solver::Budget budget;
    EXPECT_EQ(solver::Prove(dead, budget).verdict, Verdict::Lost);
    // The finder gives up at once rather than waiting for its budget: nothing is left to try.
    solver::Budget long_;
    long_.seconds = 600;
    const solver::SearchResult gaveUp = solver::FindWin(dead, long_);
    EXPECT_EQ(gaveUp.verdict, Verdict::Unknown);
    EXPECT_EQ(gaveUp.stop, solver::StopReason::Finished);

    // The eight parks in an empty column, the seven under it turns up and the run is built.
    Position win = Position::FromText({"#7H 8H", "KH QH JH 10H 9H", "6H 5H 4H 3H 2H AH"});
    for (int i = 0; i < 7; ++i) win.AddRemovedSuit(4);
    const solver::SearchResult proof = solver::Prove(win, budget);
    ASSERT_EQ(proof.verdict, Verdict::Won);
    EXPECT_TRUE(solver::ReplayWins(win, proof.moves));
    const solver::SearchResult found = solver::FindWin(win, budget);
    ASSERT_EQ(found.verdict, Verdict::Won);
    EXPECT_TRUE(solver::ReplayWins(win, found.moves));
}
