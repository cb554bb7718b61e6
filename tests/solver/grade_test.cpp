// SPDX-License-Identifier: GPL-3.0-or-later
// The greedy beginner's playouts behind the deal grades: the same seed plays the same game, a
// position it can only win is won every time, a dead one ends at once, and an easy deal's ease
// is above a hard one's as the shipped grades say.
#include "solver/grade.h"

#include <gtest/gtest.h>

#include "solver/deal.h"

namespace {

using solver::Position;

TEST(GradeTest, theSameSeed_playsTheSameGame) {
    const Position deal = solver::DealPosition(1, 2);
    for (std::uint64_t seed : {1u, 7u, 12345u}) {
        const solver::PlayoutResult a = solver::GreedyPlayout(deal, seed);
        const solver::PlayoutResult b = solver::GreedyPlayout(deal, seed);
        EXPECT_EQ(a.removed, b.removed);
        EXPECT_EQ(a.actions, b.actions);
        EXPECT_EQ(a.uncovered, b.uncovered);
        EXPECT_GT(a.actions, 0);
    }
}

TEST(GradeTest, anEndgameThePolicyCannotMiss_isWonEveryTime) {
    // Seven suits gone; the last in three runs of one suit that only go one way.
    Position p = Position::FromText({"#7H 8H", "KH QH JH 10H 9H", "6H 5H 4H 3H 2H AH"});
    for (int i = 0; i < 7; ++i) p.AddRemovedSuit(3);
    const solver::Ease ease = solver::MeasureEase(p, 8, 1);
    EXPECT_DOUBLE_EQ(ease.winRate, 1.0);
    EXPECT_DOUBLE_EQ(ease.meanRemoved, 8.0);
    EXPECT_DOUBLE_EQ(ease.meanUncovered, 1.0);
    EXPECT_DOUBLE_EQ(ease.score, 8.0 + 1.0 + 2.0);
}

TEST(GradeTest, aDeadPosition_endsAtOnce) {
    Position dead = Position::FromText({"#KH AS", "#KH AH", "#QH 3S", "#QH 3H", "#JH 5S", "#JH 5H",
                                        "#10H 7S", "#10H 7H", "#9H 9S", "#9H 9C"});
    const solver::PlayoutResult r = solver::GreedyPlayout(dead, 3);
    EXPECT_EQ(r.actions, 0);
    EXPECT_EQ(r.removed, 0);
    EXPECT_EQ(solver::MeasureEase(dead, 0, 0).score, 0);  // no playouts: no ease
}

TEST(GradeTest, easyOneSuitDeals_measureEasierThanHardOnes_onSeedsTheGradingDidNotUse) {
    // One-suit deals 6, 12, 13 are graded Easy in the shipped file, 2, 5, 8 Hard.
    for (std::uint32_t easy : {6u, 12u, 13u})
        for (std::uint32_t hard : {2u, 5u, 8u})
            EXPECT_GT(solver::MeasureEase(solver::DealPosition(easy, 1), 48, 777).score,
                      solver::MeasureEase(solver::DealPosition(hard, 1), 48, 777).score)
                << easy << " against " << hard;
}

}  // namespace
