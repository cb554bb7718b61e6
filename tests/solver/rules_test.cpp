// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's rules against the game's own: on hand-made tables and along random games, every
// move the solver allows is taken by the game's move code and every move the game takes is one
// the solver allows, with the same table after it; deal numbers give the game's own deals.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/solver_bridge.h"
#include "game/controller/general.h"
#include "history/history.h"
#include "platform/random.h"
#include "solver/deal.h"
#include "support/game_fixture.h"

using solver::Move;
using solver::Position;

class SolverRulesTest : public GameTest {
  protected:
    static Position Table() {
        const std::optional<Position> p = solver_bridge::PositionFromTable();
        EXPECT_TRUE(p.has_value());
        return p.value_or(Position{});
    }

    void Deal(std::uint32_t number, int suits) {
        platform::Random::Seed(number);
        NewGame(suits);
    }

    // Tries every move from column to column and the deal through the game, each undone again,
    // and compares with the solver: the same moves allowed and the same table after each.
    void ExpectSameMoves(const std::string& where) {
        SCOPED_TRACE(where);
        const Position before = Table();
        std::vector<Move> legal;
        before.LegalMoves(legal);
        std::vector<Move> candidates{Move::Deal()};
        for (std::uint8_t from = 0; from < 10; ++from)
            for (std::uint8_t to = 0; to < 10; ++to) candidates.push_back({from, to});
        for (const Move& m : candidates) {
            const bool solverAllows = std::find(legal.begin(), legal.end(), m) != legal.end();
            EXPECT_EQ(before.IsLegal(m), solverAllows) << solver::MoveText(m);
            const bool gameTakes = solver_bridge::PlayMove(m);
            EXPECT_EQ(gameTakes, solverAllows) << solver::MoveText(m) << "\n" << before.Text();
            if (!gameTakes) continue;
            Position expected = before;
            expected.Apply(m);
            EXPECT_EQ(Table(), expected) << solver::MoveText(m) << "\nfrom\n"
                                         << before.Text() << "the game gives\n"
                                         << Table().Text() << "the solver\n"
                                         << expected.Text();
            History::Back();
            ASSERT_EQ(Table(), before) << "the undo of " << solver::MoveText(m);
        }
    }
};

TEST_F(SolverRulesTest, movesOfTheSolver_areTheMovesTheGameTakes_onHandMadeTables) {
    struct Case {
        const char* name;
        std::vector<std::string> columns;
        std::vector<std::string> stock;
    };
    const Case cases[] = {
        {"runs split, stop at another suit and at face-down cards",
         {"#9D 8C 7S 6S 5S", "7H", "8C 7S 6S", "9H", "#8S 7S 6S", "#KD 6D", "#3C 4H", "5C",
          "#2S #3S 10S", "JH"},
         {}},
        {"empty columns take whole runs only",
         {"", "#4H QC JC 10C", "9D", "", "KS", "5H 4H 3H", "", "2D", "#JS 9C 8C", "AS"},
         {}},
        {"a move completes a suit and uncovers a face-down card",
         {"#5D KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "#9C AS", "3D", "2S", "", "4C", "KH", "AH",
          "#7D 7C", "8H"},
         {}},
        {"a deal onto empty columns completes a suit",
         {"", "#4H KC QC JC 10C 9C 8C 7C 6C 5C 4C 3C 2C", "", "9D", "KS", "5H", "", "3D", "JS",
          "QD"},
         {"2H AC 3S 4S 5S 6S 7S 8S 9S 10S", "AD KD QD JD 10D 9D 8D 7D 6D 5D"}},
    };
    for (const Case& c : cases) {
        ArrangeTable(c.columns, 4, c.stock);
        ExpectSameMoves(c.name);
    }
}

TEST_F(SolverRulesTest, movesOfTheSolver_areTheMovesTheGameTakes_alongRandomGames) {
    std::mt19937 random(17);
    for (const int suits : {1, 2, 4}) {
        for (const std::uint32_t number : {3u, 1234u, 99999u}) {
            Deal(number, suits);
            Position p = Table();
            ASSERT_EQ(p, solver::DealPosition(number, suits))
                << "deal " << number << ", " << suits << " suits";
            std::vector<Move> legal;
            for (int step = 0; step < 200; ++step) {
                if (step % 10 == 0)
                    ExpectSameMoves("deal " + std::to_string(number) + ", step " +
                                    std::to_string(step));
                p.LegalMoves(legal);
                if (legal.empty()) break;
                // Deals now and then; otherwise a move, so that the columns get mixed.
                Move m = legal[random() % legal.size()];
                if (m.IsDeal() && legal.size() > 1 && random() % 8 != 0)
                    m = legal[random() % (legal.size() - 1)];
                ASSERT_TRUE(solver_bridge::PlayMove(m)) << solver::MoveText(m) << "\n" << p.Text();
                p.Apply(m);
                ASSERT_EQ(Table(), p) << "after " << solver::MoveText(m);
            }
        }
    }
}

TEST_F(SolverRulesTest, dealNumbers_giveTheGamesOwnDeals) {
    for (const int suits : {1, 2, 4}) {
        for (const std::uint32_t number : {0u, 1u, 77u, 123456u, 2147483647u}) {
            Deal(number, suits);
            EXPECT_EQ(Table(), solver::DealPosition(number, suits))
                << "deal " << number << ", " << suits << " suits";
        }
    }
    // Different numbers give different deals.
    EXPECT_FALSE(solver::DealPosition(1, 4) == solver::DealPosition(2, 4));
}

TEST_F(SolverRulesTest, tableSignature_changesWithTheTable_andComesBackWithIt) {
    Deal(7, 2);
    const std::uint64_t dealt = solver_bridge::TableSignature();
    EXPECT_EQ(solver_bridge::TableSignature(), dealt);  // reading changes nothing
    std::vector<Move> legal;
    Table().LegalMoves(legal);
    ASSERT_GE(legal.size(), 2u);
    std::vector<std::uint64_t> seen{dealt};
    for (const Move& m : legal) {
        ASSERT_TRUE(solver_bridge::PlayMove(m)) << solver::MoveText(m);
        const std::uint64_t moved = solver_bridge::TableSignature();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), moved), 0) << solver::MoveText(m);
        seen.push_back(moved);
        History::Back();
        EXPECT_EQ(solver_bridge::TableSignature(), dealt) << solver::MoveText(m);
    }
    CardAt(0)->_visible = false;  // a face turned over is a change too
    EXPECT_NE(solver_bridge::TableSignature(), dealt);
    // Tables laid out alike with other cards (new cards under the same numbers) differ.
    ArrangeTable({"KS", "QH"});
    const std::uint64_t laid = solver_bridge::TableSignature();
    ArrangeTable({"KH", "QH"});
    EXPECT_NE(solver_bridge::TableSignature(), laid);
}

TEST_F(SolverRulesTest, positionFromTable_refusesATableItCannotRead) {
    EXPECT_FALSE(solver_bridge::PositionFromTable().has_value());  // no game yet
    ArrangeTable({"#5D 4C", "KS"});
    ASSERT_TRUE(solver_bridge::PositionFromTable().has_value());
    CardAt(0)->_visible = false;  // a face-down card on top of a column: not a dealt game
    CardAt(0, 1)->_visible = true;
    EXPECT_FALSE(solver_bridge::PositionFromTable().has_value());
}

TEST_F(SolverRulesTest, replayThroughGame_winsWithAWinAndNamesTheFirstBadMove) {
    // Seven suits gone; the last one lies in two columns.
    const std::vector<std::string> columns = {"KH QH JH 10H 9H 8H 7H", "6H 5H 4H 3H 2H AH"};
    ArrangeTable(columns, 4);
    PlayingCard::GatherCounter() = 7;
    for (int i = 0; i < 7; ++i) {
        PlayingCard* king = General::Own(new PlayingCard(4, 13, "PikK"));
        king->IsGather = true;
    }
    ASSERT_TRUE(solver_bridge::PositionFromTable().has_value());
    solver_bridge::ReplayResult bad = solver_bridge::ReplayThroughGame({Move{0, 1}});
    EXPECT_FALSE(bad.won);
    EXPECT_EQ(bad.played, 0u);
    EXPECT_NE(bad.error.find("move 1 (0>1)"), std::string::npos) << bad.error;

    const solver_bridge::ReplayResult good = solver_bridge::ReplayThroughGame({Move{1, 0}});
    EXPECT_TRUE(good.won) << good.error;
    EXPECT_EQ(General::ChosenGame(), -1);  // the game's own win handling ran
}
