// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "layout/table_looks.h"
#include "platform/sprite.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/statistics.h"
#include "support/game_fixture.h"

namespace {
// These tests check how a full suit from King to Ace leaves the table: which columns qualify,
// where the cards go, what it does to score and statistics, and how it is taken back. This run
// lacks only the Ace, so a single TryMove of an Ace from the next column completes the suit and
// sets off the removal inside that same move. PlayingCard::GatherCounter() counts the removed
// suits; it picks the place of the next pile and, at eight, ends the game as won. Tests set it by
// hand to stand in for earlier removals.
const char* kKingToTwo = "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S";
}

class GatherTest : public GameTest {};

TEST_F(GatherTest, aceOntoKingToTwo_removesTheSuit_scoreRisesBy99) {
    ArrangeTable({std::string("#9D ") + kKingToTwo, "AS"});
    const int points = PointsMenager::Value();
    ASSERT_TRUE(CardAt(1)->TryMove(CardAt(0)));
    backend->Settle();
    // The move itself costs 1 point, so a rise of 99 means the removed suit brought 100.
    EXPECT_EQ(PointsMenager::Value(), points + 99);
    EXPECT_EQ(PlayingCard::GatherCounter(), 1);
    EXPECT_EQ(ColumnText(0), "9D");  // the card under the King turned face up
    EXPECT_EQ(ColumnText(1), "");
    int removed = 0;
    for (PlayingCard* card : General::Cards()) {
        if (!card->IsGather) continue;
        ++removed;
        EXPECT_TRUE(card->Visible());
        EXPECT_TRUE(card->shadow());
        // A removed card still names the column it was taken from.
        EXPECT_EQ(card->TableColumn(), 0);
        // CardPosition() gives the pile's place in the card's own record, while the object on
        // screen stands at TableLooks::SuitPlace; the two differ, and both are checked.
        EXPECT_NEAR(card->CardPosition().x, 5.4f, 1e-5f);
        EXPECT_NEAR(card->CardPosition().z, 1.18f - 0.01f * static_cast<float>(card->Value()),
                    1e-5f);  // King nearest
        // Shown in the first of the eight places of completed suits, at half size and unshaded.
        EXPECT_EQ(card->ActiveObject->position(), TableLooks::SuitPlace(0, card->CardPosition().z));
        EXPECT_FLOAT_EQ(card->ActiveObject->localScale().x, TableLooks::PlaceScale);
        EXPECT_FLOAT_EQ(card->ActiveObject->GetComponent<platform::SpriteRenderer>()->color.r, 1);
    }
    EXPECT_EQ(removed, 13);
    // The 9 is the top card again, so its link upwards must not lead to the removed King.
    EXPECT_EQ(General::Board()[0]->next, nullptr);
}

TEST_F(GatherTest, aBrokenRun_isNotRemoved) {
    // Each first column ends in a 2, so the Ace fits by rank, and the removal has to be refused
    // because of what the finished column contains.
    const std::vector<std::string> columns[] = {
        {"KS QS JS 10S 9S 8S 7S 6S 5S 4S 2S", "3S AS"},   // a gap (2 on 4)
        {"KS QS JS 10S 9S 8S 7S 6H 5S 4S 3S 2S", "AS"},   // another suit inside
        {"KS QS JS 10S 9S 8S #7S 6S 5S 4S 3S 2S", "AS"},  // a face-down card inside
        {"KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "AH"},   // an Ace of another suit
    };
    for (const auto& table : columns) {
        ArrangeTable(table);
        CardAt(1)->TryMove(CardAt(0));
        EXPECT_EQ(PlayingCard::GatherCounter(), 0) << table[0];
    }
}

TEST_F(GatherTest, pilePositions_firstThreeStepRight_laterOnesShareXAndStepInDepth) {
    // The x is 5.4 + 0.07 for each earlier pile, up to three: 5.54 after two, 5.61 after three and
    // also after four.
    const float xs[] = {5.4f, 5.47f, 5.54f, 5.61f, 5.61f};
    for (int n = 0; n < 5; ++n) {
        ArrangeTable({kKingToTwo, "AS"});
        PlayingCard::GatherCounter() = n;
        ASSERT_TRUE(CardAt(1)->TryMove(CardAt(0)));
        for (PlayingCard* card : General::Cards()) {
            if (!card->IsGather || card->Value() != 13) continue;
            EXPECT_NEAR(card->CardPosition().x, xs[n], 1e-5f) << n;
            EXPECT_NEAR(card->CardPosition().y, 2.66f, 1e-5f);
            // With n = 2 the King lies at 1.18 - 0.56 - 0.13 = 0.49. A pile is 0.12 deep from Ace
            // to King and the next one starts 0.28 further on, so the cards of two piles never mix
            // in depth.
            EXPECT_NEAR(card->CardPosition().z, 1.18f - 0.28f * static_cast<float>(n) - 0.13f,
                        1e-5f)
                << n;
        }
    }
}

TEST_F(GatherTest, eighthRemoval_winsExactlyOnce) {
    ArrangeTable({kKingToTwo, "AS", kKingToTwo, "AS"}, 1);
    // Six suits count as removed already, so the two moves below make the seventh and the eighth.
    PlayingCard::GatherCounter() = 6;
    const int wonBefore = Statistics::OneSuit()->GamesWon;
    ASSERT_TRUE(CardAt(1)->TryMove(CardAt(0)));
    EXPECT_EQ(Statistics::OneSuit()->GamesWon, wonBefore);  // the seventh removal
    EXPECT_EQ(General::ChosenGame(), 1);
    ASSERT_TRUE(CardAt(3)->TryMove(CardAt(2)));
    EXPECT_EQ(PlayingCard::GatherCounter(), 8);
    EXPECT_EQ(Statistics::OneSuit()->GamesWon, wonBefore + 1);
    // The win ends the game: the chosen game drops from 1 to -1, so nothing is left that could be
    // won a second time.
    EXPECT_EQ(General::ChosenGame(), -1);
    // The results include the winning move itself.
    EXPECT_EQ(Statistics::OneSuit()->FewestMoves, MovesMenager::Value());
    EXPECT_EQ(Statistics::OneSuit()->HighScore, PointsMenager::Value());
}

TEST_F(GatherTest, unGather_bringsTheThirteenBackOntoTheColumnsTop) {
    ArrangeTable({std::string("#9D ") + kKingToTwo, "AS"});
    ASSERT_TRUE(CardAt(1)->TryMove(CardAt(0)));
    PlayingCard* king = nullptr;
    for (PlayingCard* card : General::Cards())
        if (card->IsGather && card->Value() == 13) king = card;
    ASSERT_NE(king, nullptr);
    // The King alone is passed in, and the other twelve cards come back with it.
    PlayingCard::UnGather(king);
    EXPECT_EQ(PlayingCard::GatherCounter(), 0);
    // Only the removal is undone: the Ace stays on column 0, where the move had put it, and the 9
    // stays face up.
    EXPECT_EQ(ColumnText(0), std::string("9D ") + kKingToTwo + " AS");
    for (PlayingCard* card : General::Cards()) EXPECT_FALSE(card->IsGather);
}
