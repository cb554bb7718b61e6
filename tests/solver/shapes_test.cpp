// SPDX-License-Identifier: GPL-3.0-or-later
// Soundness on made tables of seven shapes, a table of them generated from fixed seeds: each
// table is decided by a search over every legal move (nothing of the solver's keys, cuts or
// order), and every answer of the solver is held against that. "Cannot be won" must never be
// said of a table with a win; every win handed on must replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "solver/finder.h"
#include "solver/prover.h"
#include "solver/turns.h"
#include "solver/worker.h"
#include "support/exhaustive_search.h"

using solver::Card;
using solver::Move;
using solver::Position;
using solver::Verdict;

namespace {

using Truth = test_support::Known;

// What a shape is made of. The suits still to build are hearts, then spades; the others count
// as removed. Blockers are spades beyond those of the suits (a King on top, sometimes on a
// face-down spade): cards that only move into an empty column or take a card.
struct Shape {
    const char* name;
    int suitsLeft;       // 1 or 2
    int breakOneIn;      // a suit's cards are cut into runs, a cut after one card in this many
    bool scrambled;      // the runs are broken up further: single cards
    int suitColumns;     // columns the runs are laid on
    int faceDownOneIn;   // a run laid on an empty column lies face down one time in this many
    int emptyColumns;    // left empty
    int stockFromSuit;   // with a deal left: this many of its cards come from the suits
    bool dealLeft;       // one stock deal left
    bool runFromBottom;  // one column holds a King-down run of the first suit from its bottom
    int buryOneIn;       // a run goes under a blocker's King one time in this many (0: never)
};

// Makes a table of the shape; the same generator and shape always give the same table.
Position Make(const Shape& s, std::mt19937& r) {
    Position p;
    const int removed = 8 - s.suitsLeft;
    for (int i = 0; i < removed; ++i) p.AddRemovedSuit(1 + i % 2);
    std::vector<Card> suitCards;
    for (int k = 0; k < s.suitsLeft; ++k)
        for (int rank = 13; rank >= 1; --rank) suitCards.push_back(solver::MakeCard(3 + k, rank));
    // A deal's cards from the suits: taken out before the runs are cut.
    std::vector<Card> stock;
    if (s.dealLeft) {
        std::vector<Card> pool = suitCards;
        std::shuffle(pool.begin(), pool.end(), r);
        pool.resize(static_cast<std::size_t>(s.stockFromSuit));
        for (const Card c : pool) {
            stock.push_back(c);
            suitCards.erase(std::find(suitCards.begin(), suitCards.end(), c));
        }
    }
    int column = 0;
    if (s.runFromBottom) {
        // The first suit's King and the cards below it, while they follow on.
        while (!suitCards.empty() && p.Size(0) < 6 && suitCards.front() == 0x3d - p.Size(0)) {
            p.Push(0, suitCards.front(), true);
            suitCards.erase(suitCards.begin());
        }
        column = p.Size(0) > 0 ? 1 : 0;
    }
    std::vector<std::vector<Card>> runs(1);
    for (const Card c : suitCards) {
        const bool follows = !runs.back().empty() && runs.back().back() == c + 1;
        if (!runs.back().empty() && (!follows || s.scrambled || r() % s.breakOneIn == 0))
            runs.emplace_back();
        runs.back().push_back(c);
    }
    std::shuffle(runs.begin(), runs.end(), r);
    const int first = column;
    const int last = std::min(first + s.suitColumns, 10 - s.emptyColumns);
    for (const std::vector<Card>& run : runs) {
        if (run.empty()) continue;
        const int blockers = 10 - s.emptyColumns - last;
        const bool buried = s.buryOneIn > 0 && blockers > 0 && r() % s.buryOneIn == 0;
        const int c = buried ? last + static_cast<int>(r() % static_cast<unsigned>(blockers))
                             : first + static_cast<int>(r() % static_cast<unsigned>(last - first));
        const bool faceDown = p.Size(c) == p.FaceDown(c) && r() % s.faceDownOneIn == 0;
        for (const Card card : run) p.Push(c, card, !faceDown);
    }
    // A column left with face-down cards alone turns its top card, as the game would have.
    for (int c = 0; c < 10; ++c) {
        if (p.Size(c) == 0 || p.FaceDown(c) < p.Size(c)) continue;
        std::vector<Card> cards(p.ColumnCards(c), p.ColumnCards(c) + p.Size(c));
        Position q;
        for (int d = 0; d < 10; ++d)
            for (int i = 0; i < p.Size(d); ++i)
                q.Push(d, p.At(d, i),
                       d == c ? i + 1 == p.Size(d) || p.FaceUp(d, i) : p.FaceUp(d, i));
        for (int i = 0; i < p.RemovedCount(); ++i) q.AddRemovedSuit(p.RemovedSuit(i));
        p = q;
    }
    auto spade = [&] { return solver::MakeCard(4, 1 + static_cast<int>(r() % 12)); };
    for (int c = last; c < 10 - s.emptyColumns; ++c) {
        if (p.Size(c) == 0 && r() % 2 == 0) p.Push(c, spade(), false);
        p.Push(c, r() % 4 == 0 ? spade() : solver::MakeCard(4, 13), true);
    }
    if (s.dealLeft) {
        while (stock.size() < 10) stock.push_back(spade());
        std::shuffle(stock.begin(), stock.end(), r);
        std::array<Card, 10> group{};
        std::copy(stock.begin(), stock.end(), group.begin());
        p.PushStockGroup(group);
    }
    return p;
}

// The seven shapes: one suit in runs; in face-down layers (often lost); with a deal left, of
// blockers or holding part of the suit; two suits, in layers or with a deal left; and the
// tables where a run from a column's bottom beside an empty column decides, with a deal left
// (a cut of that move once called such tables lost).
const Shape Shapes[] = {
    {"one suit in runs", 1, 4, false, 5, 2, 1, 0, false, false, 0},
    {"one suit in face-down layers on three columns, no empty column", 1, 3, false, 3, 1, 0, 0,
     false, false, 0},
    {"one suit in runs, some under Kings, a deal of blockers left", 1, 4, false, 4, 2, 0, 0, true,
     false, 5},
    {"one suit, part of it in the last deal, some under Kings", 1, 3, false, 4, 2, 0, 4, true,
     false, 5},
    {"two suits in face-down layers, some under Kings", 2, 5, false, 4, 1, 0, 0, false, false, 3},
    {"two suits in runs, part of them in the last deal", 2, 6, false, 4, 2, 1, 3, true, false, 0},
    {"a run from a column's bottom beside an empty column, a deal left", 1, 3, false, 4, 2, 1, 2,
     true, true, 0},
};

}  // namespace

TEST(ShapesTest, everyAnswerOnTheSevenShapes_agreesWithAnExhaustiveSearch) {
    solver::Budget budget;
    budget.seconds = 30;  // small tables: a budget never decides here
    budget.memoryBytes = 64u << 20;
    solver::WorkerSettings settings;
    settings.seconds = 30;
    settings.idlePriority = false;
    int lost = 0;
    for (std::size_t s = 0; s < std::size(Shapes); ++s) {
        const Shape& shape = Shapes[s];
        std::mt19937 r(static_cast<unsigned>(1000 + s));
        int decided = 0, winnable = 0;
        for (int i = 0; i < 30; ++i) {
            const Position p = Make(shape, r);
            const Truth truth = test_support::DepthFirst(p, 150000);
            if (truth == Truth::TooBig) continue;
            ++decided;
            winnable += truth == Truth::Winnable;
            SCOPED_TRACE(std::string(shape.name) + "\n" + p.Text());
            const solver::SearchResult proof = solver::Prove(p, budget);
            ASSERT_NE(proof.verdict, Verdict::Unknown);
            EXPECT_EQ(proof.verdict == Verdict::Won, truth == Truth::Winnable);
            if (proof.verdict == Verdict::Won) {
                EXPECT_TRUE(solver::ReplayWins(p, proof.moves));
            }
            // What the status line is told, the finder's wins in turns included.
            const solver::Answer answer = solver::SolvePosition(p, settings);
            if (answer.verdict == Verdict::Lost) {
                EXPECT_EQ(truth, Truth::Unwinnable);
            }
            if (answer.verdict == Verdict::Won) {
                EXPECT_EQ(truth, Truth::Winnable);
                EXPECT_TRUE(solver::ReplayWins(p, answer.solution));
            }
            const solver::SearchResult found = solver::FindWinInTurns(p, budget);
            EXPECT_NE(found.verdict, Verdict::Lost);
            if (found.verdict == Verdict::Won) {
                EXPECT_TRUE(solver::ReplayWins(p, found.moves));
            }
        }
        // Each shape was decided often enough to mean something.
        EXPECT_GE(decided, 5) << shape.name;
        lost += decided - winnable;
        RecordProperty(
            std::string("shape") + std::to_string(s),
            std::to_string(decided) + " decided, " + std::to_string(winnable) + " winnable");
        std::printf("%-70s %2d decided, %2d winnable\n", shape.name, decided, winnable);
    }
    // Tables without a win were among them, where a wrong "cannot be won" would show.
    EXPECT_GE(lost, 8);
}
