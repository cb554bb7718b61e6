// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped lists of solved deals: every line reads, every solution wins on the solver's
// rules, and a sample of them wins through the game's own moves from the dealt table.
#include "solver/solved_deals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "game/assist/solver_bridge.h"
#include "platform/random.h"
#include "solver/deal.h"
#include "support/game_fixture.h"

namespace {

std::string ReadList(int suits) {
    std::ifstream file(std::string(SPIDER_TEST_ASSETS_DIR) + "/solved_deals_" +
                       std::to_string(suits) + ".txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

class SolvedDealsTest : public GameTest {};

TEST_F(SolvedDealsTest, shippedSolutionsWin_onTheSolversRules_andASampleThroughTheGame) {
    for (const int suits : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(suits) + " suits");
        std::size_t skipped = 0;
        const std::vector<solver::SolvedDeal> deals =
            solver::ParseSolvedDeals(ReadList(suits), &skipped);
        EXPECT_EQ(skipped, 0u);
        ASSERT_GE(deals.size(), 10000u);
        std::set<std::uint32_t> numbers;
        for (const solver::SolvedDeal& d : deals) {
            EXPECT_TRUE(numbers.insert(d.number).second) << "deal " << d.number << " twice";
            EXPECT_TRUE(solver::ReplayWins(solver::DealPosition(d.number, suits), d.solution))
                << "deal " << d.number;
        }
        // The first, the last and two between, dealt and played as a player would.
        for (const std::size_t i :
             {std::size_t{0}, deals.size() / 3, deals.size() * 2 / 3, deals.size() - 1}) {
            platform::Random::Seed(deals[i].number);
            NewGame(suits);
            const solver_bridge::ReplayResult replay =
                solver_bridge::ReplayThroughGame(deals[i].solution);
            EXPECT_TRUE(replay.won) << "deal " << deals[i].number << ": " << replay.error;
        }
    }
}

TEST(SolvedDealsParseTest, skipsLinesThatDoNotRead) {
    std::size_t skipped = 0;
    const std::vector<solver::SolvedDeal> deals = solver::ParseSolvedDeals(
        "12 !{\r\n\nx3 !\n99999999999 !\n7\n8 ~\n4294967295 {\n", &skipped);
    ASSERT_EQ(deals.size(), 2u);
    EXPECT_EQ(deals[0].number, 12u);
    EXPECT_EQ(deals[0].solution, (std::vector<solver::Move>{{0, 1}, solver::Move::Deal()}));
    EXPECT_EQ(deals[1].number, 4294967295u);
    EXPECT_EQ(skipped, 4u);
}
