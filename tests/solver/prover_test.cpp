// SPDX-License-Identifier: GPL-3.0-or-later
// The prover against a plain breadth-first search over every legal move, on small positions
// (the last suit or two on the table, sometimes one stock deal): both must agree whether the
// position can be won, and a win found must replay.
#include "solver/prover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <random>
#include <unordered_set>

#include "solver/allocation.h"
#include "solver/deal.h"
#include "solver/finder.h"
#include "solver/worker.h"
#include "support/exhaustive_search.h"

using solver::Card;
using solver::Move;
using solver::Position;
using solver::RankOf;
using solver::SuitOf;
using solver::Verdict;

namespace {

using test_support::Known;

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

// test_support::DepthFirst settles larger tables than BruteForce manages, still without any
// of the prover's cuts.
using test_support::DepthFirst;

// A late table with a deal left: `removed` suits gone, one column holding a single run of one
// suit from its bottom card, one column empty, the other cards face up in short piles, ten of
// them in the stock. Whether the run goes into the empty column decides which stock card lands
// on it, so such tables are where a cut of that move would call a winnable table lost.
std::optional<Position> RunBesideAnEmptyColumn(std::mt19937& r, int removed) {
    // Two of each suit, `removed` of them gone.
    std::array<int, 8> suits{1, 1, 2, 2, 3, 3, 4, 4};
    std::shuffle(suits.begin(), suits.end(), r);
    Position p;
    std::vector<Card> cards;
    for (int s = 0; s < 8; ++s) {
        if (s < removed) {
            p.AddRemovedSuit(suits[static_cast<size_t>(s)]);
            continue;
        }
        for (int rank = 1; rank <= 13; ++rank)
            cards.push_back(solver::MakeCard(suits[static_cast<size_t>(s)], rank));
    }
    // The run: the top of one suit's cards from the King down.
    const int length = 6 + static_cast<int>(r() % 7);
    const int runColumn = static_cast<int>(r() % 10);
    int emptyColumn = static_cast<int>(r() % 9);
    if (emptyColumn >= runColumn) ++emptyColumn;
    for (int i = 0; i < length; ++i) p.Push(runColumn, cards[static_cast<size_t>(12 - i)], true);
    cards.erase(cards.begin() + 13 - length, cards.begin() + 13);
    // The others, by suit and rank, become runs of one suit on the other eight columns, one run
    // each, with the ten cards of the stock taken from between them: every column is one run
    // from its bottom, and every run can only go into the empty column.
    std::sort(cards.begin(), cards.end(), std::greater<>());
    std::vector<bool> inStock;
    std::vector<std::vector<Card>> runs;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 1000) return std::nullopt;
        inStock.assign(cards.size(), false);
        for (int taken = 0; taken < 10;) {
            const std::size_t at = r() % cards.size();
            for (std::size_t k = at; k < cards.size() && k < at + 1 + r() % 3 && taken < 10; ++k)
                if (!inStock[k]) inStock[k] = true, ++taken;
        }
        runs.clear();
        bool open = false;
        for (std::size_t k = 0; k < cards.size(); ++k) {
            if (inStock[k]) {
                open = false;
                continue;
            }
            if (!open || runs.back().back() != cards[k] + 1) runs.emplace_back();
            runs.back().push_back(cards[k]);
            open = true;
        }
        if (runs.size() == 8) break;
    }
    std::vector<Card> stock;
    for (std::size_t k = 0; k < cards.size(); ++k)
        if (inStock[k]) stock.push_back(cards[k]);
    std::shuffle(stock.begin(), stock.end(), r);
    std::array<Card, 10> group{};
    std::copy(stock.begin(), stock.end(), group.begin());
    p.PushStockGroup(group);
    std::vector<int> others;
    for (int c = 0; c < 10; ++c)
        if (c != runColumn && c != emptyColumn) others.push_back(c);
    std::shuffle(others.begin(), others.end(), r);
    for (std::size_t k = 0; k < runs.size(); ++k)
        for (const Card card : runs[k]) p.Push(others[k], card, true);
    return p;
}

// The position of the report: four suits, five removed, one deal left, every card face up.
// The prover once left out the hearts' move into the empty column and called it lost, but
// that move first wins.
Position HeartsBesideAnEmptyColumn() {
    Position p = Position::FromText({"KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H", "", "8S", "QC JC 10C",
                                     "KS QS JS 10S", "8C", "4C 3C 2C", "6S", "6C", "4S 3S 2S"},
                                    {"KC AH 5C 7C AC 5S AS 7S 9C 9S"});
    for (const int suit : {1, 2, 2, 3, 4}) p.AddRemovedSuit(suit);
    return p;
}

// The report's position with its columns in another order, the suits renamed and the last
// deal in another order: the same shape, with a different card landing on each column.
Position ShuffledHeartsBesideAnEmptyColumn(std::mt19937& r) {
    const Position model = HeartsBesideAnEmptyColumn();
    std::array<int, 10> order{};
    for (int c = 0; c < 10; ++c) order[static_cast<size_t>(c)] = c;
    std::shuffle(order.begin(), order.end(), r);
    std::array<int, 5> suit{0, 1, 2, 3, 4};
    std::shuffle(suit.begin() + 1, suit.end(), r);
    auto rename = [&](Card c) {
        return solver::MakeCard(suit[static_cast<size_t>(SuitOf(c))], RankOf(c));
    };
    Position p;
    for (int c = 0; c < 10; ++c) {
        const int from = order[static_cast<size_t>(c)];
        for (int i = 0; i < model.Size(from); ++i) p.Push(c, rename(model.At(from, i)), true);
    }
    std::array<Card, 10> group{};
    for (int k = 0; k < 10; ++k) group[static_cast<size_t>(k)] = rename(model.StockCard(0, k));
    std::shuffle(group.begin(), group.end(), r);
    p.PushStockGroup(group);
    for (int i = 0; i < model.RemovedCount(); ++i)
        p.AddRemovedSuit(suit[static_cast<size_t>(model.RemovedSuit(i))]);
    return p;
}

}  // namespace

TEST(ProverTest, aWholeColumnIntoAnEmptyOne_isTriedWhileADealIsLeft) {
    const Position p = HeartsBesideAnEmptyColumn();
    ASSERT_EQ(p.TableCards() + 10 + 5 * 13, 104) << p.Text();
    solver::Budget budget;
    budget.seconds = 60;
    const solver::SearchResult proof = solver::Prove(p, budget);
    ASSERT_EQ(proof.verdict, Verdict::Won) << p.Text();
    EXPECT_TRUE(solver::ReplayWins(p, proof.moves));
    // What the status line is told: the whole answer of the worker, never "lost".
    solver::WorkerSettings settings;
    settings.seconds = 60;
    const solver::Answer answer = solver::SolvePosition(p, settings);
    EXPECT_EQ(answer.verdict, Verdict::Won);
    // With the stock empty the move only swaps two columns and stays out.
    std::vector<Move> moves;
    solver::ProverMoves(Position::FromText({"KH QH", ""}), moves);
    EXPECT_TRUE(moves.empty());
    solver::ProverMoves(Position::FromText({"KH QH", ""}, {"AS AS AS AS AS AS AS AS AS AS"}),
                        moves);
    EXPECT_NE(std::find(moves.begin(), moves.end(), Move{0, 1}), moves.end());
}

TEST(ProverTest, everyLostTableWithADealLeft_isLostToAnExhaustiveSearch) {
    // Tables of the report's shape (a deal left, an empty column, a column that is one run from
    // its bottom): the report's own with its columns, suits and last deal shuffled, and made
    // ones. Every win must replay, and every "lost" is held against a search over every legal
    // move: it must never have a win, and none may stay unchecked.
    std::mt19937 r(28);
    int tables = 0, lost = 0;
    solver::Budget budget;
    budget.seconds = 30;
    budget.memoryBytes = 16u << 20;
    for (int i = 0; i < 200; ++i) {
        const std::optional<Position> made =
            i % 2 ? ShuffledHeartsBesideAnEmptyColumn(r) : RunBesideAnEmptyColumn(r, 5);
        if (!made) continue;
        const Position& p = *made;
        ++tables;
        SCOPED_TRACE(p.Text());
        const solver::SearchResult proof = solver::Prove(p, budget);
        ASSERT_NE(proof.verdict, Verdict::Unknown);
        if (proof.verdict == Verdict::Won) {
            EXPECT_TRUE(solver::ReplayWins(p, proof.moves));
        }
        if (proof.verdict == Verdict::Lost) {
            ++lost;
            EXPECT_EQ(DepthFirst(p, 1500000), Known::Unwinnable);
        }
    }
    EXPECT_GE(tables, 150);
    // Such tables nearly always have a win (the report found one for every table it had called
    // lost); a sound prover calls few of them lost.
    EXPECT_LE(lost, tables / 10);
}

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

TEST(ProverTest, keepsToItsMemoryBudget_andStopsForRoomAsUnknown) {
    // A full deal never finishes: with little room the prover stops, claiming nothing, and
    // never holds more than it was given.
    solver::Budget budget;
    budget.seconds = 1;
    budget.memoryBytes = 2u << 20;
    const solver::SearchResult r = solver::Prove(solver::DealPosition(3, 4), budget);
    EXPECT_EQ(r.verdict, Verdict::Unknown);
    EXPECT_LE(r.peakBytes, budget.memoryBytes);
}

TEST(ProverTest, overItsMemoryCap_answersUnknownNeverAWrongVerdict_andGivesItAllBack) {
    // Tables the prover settles with room to spare, searched again with caps far below what
    // they need: each answer is the true one or "unknown", the cap holds, and once the search
    // is over the solver holds no table memory at all. The lost one: hearts and spades without
    // their Aces can never be gathered, yet their cards move about in some 17,000 ways.
    std::vector<Position> tables{Position::FromText(
        {"KH QS", "JH 10S", "9H 8S", "KS QH", "JS 10H", "9S 8H", "", "", "", ""})};
    for (int i = 0; i < 6; ++i) tables[0].AddRemovedSuit(4);
    solver::Budget ample;
    ample.seconds = 30;
    ample.memoryBytes = 16u << 20;
    std::mt19937 r(37);
    for (int i = 0; i < 200 && tables.size() < 6; ++i) {
        const std::optional<Position> made =
            i % 2 ? ShuffledHeartsBesideAnEmptyColumn(r) : RunBesideAnEmptyColumn(r, 5);
        if (made && solver::Prove(*made, ample).nodes >= 3000) tables.push_back(*made);
    }
    ASSERT_GE(tables.size(), 4u);
    constexpr std::size_t Smallest = std::size_t{16} << 10;
    int stoppedForRoom = 0;
    for (const Position& p : tables) {
        const solver::SearchResult truth = solver::Prove(p, ample);
        ASSERT_NE(truth.verdict, Verdict::Unknown) << p.Text();
        for (const std::size_t cap : {Smallest, std::size_t{128} << 10, std::size_t{1} << 20}) {
            SCOPED_TRACE(p.Text() + " cap " + std::to_string(cap));
            solver::Budget small;
            small.seconds = 0.5;
            small.memoryBytes = cap;
            const solver::SearchResult capped = solver::Prove(p, small);
            EXPECT_LE(capped.peakBytes, cap);
            EXPECT_EQ(solver::TableBytesHeld(), 0u);
            if (capped.verdict == Verdict::Unknown) {
                stoppedForRoom += capped.stop == solver::StopReason::Memory;
                continue;
            }
            EXPECT_EQ(capped.verdict, truth.verdict);
            if (capped.verdict == Verdict::Won) {
                EXPECT_TRUE(solver::ReplayWins(p, capped.moves));
            }
        }
    }
    EXPECT_GE(stoppedForRoom, 4);  // the caps did bite

    // The worker's cap for the prover: the lost table is "cannot be won" with room, "unknown"
    // with too little, and the worker holds nothing afterwards.
    solver::WorkerSettings settings;
    settings.seconds = 1;
    EXPECT_EQ(solver::SolvePosition(tables[0], settings).verdict, Verdict::Lost);
    settings.proverMemoryBytes = Smallest;
    EXPECT_EQ(solver::SolvePosition(tables[0], settings).verdict, Verdict::Unknown);
    EXPECT_EQ(solver::TableBytesHeld(), 0u);
}
