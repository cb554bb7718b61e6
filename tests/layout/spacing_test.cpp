// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "layout/refresh_cards_positions.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "support/game_fixture.h"

// Checks the vertical gaps between the cards of a column and the shading that goes with them.
// RefreshCardsPositions works out three step lengths from the number of cards in the top run (R),
// of other face-up cards (M) and of face-down cards (C). Built from a column instead, it also
// places that column's cards. Long columns get shorter steps so that they stay within 3.51 units.
// The fixture tests read the positions after Settle, once the cards have reached their places.
TEST(SpacingSteps, tellingValues) {
    struct Case {
        int R, M, C;
        float dR, dM, dC;
        bool checkM;
    };
    // When the steps are shortened, (R - 1) * dR + M * dM + C * dC comes to 3.51. For 9, 5, 2: 8 *
    // 0.3262 + 5 * 0.16 + 2 * 0.05 = 3.51. The first row needs only 7 * 0.43 + 5 * 0.075 = 3.385
    // and keeps the full steps.
    const Case cases[] = {
        {8, 0, 5, -0.43f, -0.43f, -0.075f, true},   {9, 0, 5, -0.4075f, 0, -0.05f, false},
        {13, 0, 5, -0.2717f, 0, -0.05f, false},     {9, 5, 2, -0.3262f, -0.16f, -0.05f, true},
        {12, 8, 0, -0.2464f, -0.10f, -0.05f, true}, {5, 4, 5, -0.43f, -0.3537f, -0.075f, true},
        {1, 10, 4, -0.43f, -0.331f, -0.05f, true},  {8, 3, 5, -0.43f, -0.1333f, -0.02f, true},
        {1, 30, 0, -0.43f, -0.117f, -0.02f, true},
    };
    for (const Case& c : cases) {
        const RefreshCardsPositions pass(c.R, c.M, c.C);
        SCOPED_TRACE(testing::Message() << "R=" << c.R << " M=" << c.M << " C=" << c.C);
        EXPECT_NEAR(pass.DistanceOfCardsInRightOrder, c.dR, 1e-4f);
        // The rows that skip this have M = 0, so no card would use the step; their 0 is only a
        // filler.
        if (c.checkM) {
            EXPECT_NEAR(pass.DistanceOfMessedUpCards, c.dM, 1e-4f);
        }
        EXPECT_NEAR(pass.DistanceOfCaverdCards, c.dC, 1e-4f);
    }
}

class SpacingTest : public GameTest {};

TEST_F(SpacingTest, longRun_columnEndsExactly351BelowItsFirstCard) {
    ArrangeTable({"#3D #4D #5C #6C #7C KS QS JS 10S 9S 8S 7S 6S 5S"});
    // The constructor does all the work; the object itself is dropped at once.
    RefreshCardsPositions{General::Board()[0]};
    backend->Settle();
    PlayingCard* first = General::Board()[0]->BottomCard();
    EXPECT_NEAR(first->CardPosition().y, 0.925f, 1e-5f);
    // Five face-down steps of 0.05 and eight of 0.4075 between the nine run cards: 0.25 + 3.26 =
    // 3.51.
    EXPECT_NEAR(first->CardPosition().y - CardAt(0)->CardPosition().y, 3.51f, 1e-4f);
    // Face-down steps shrank to 0.05.
    EXPECT_NEAR(first->CardPosition().y - first->next->CardPosition().y, 0.05f, 1e-5f);
}

TEST_F(SpacingTest, shortRun_keepsTheDefaultSteps_andDefaultsComeBack) {
    ArrangeTable({"#AD #2D #3D #4D #5D KS QS JS 10S 9S 8S 7S 6S", "6H 5S"});
    // Walks from the last card towards the first and stops at the KS, because the gap above it is
    // a face-down step.
    for (PlayingCard* c = CardAt(0); c->before->Visible(); c = c->before)
        EXPECT_NEAR(c->before->CardPosition().y - c->CardPosition().y, 0.43f, 1e-5f);
    // A ninth card recomputes the steps (R 9, C 5: 0.4075); taking it away restores 0.43.
    ASSERT_TRUE(CardAt(1)->TryMove(CardAt(0)));
    backend->Settle();
    EXPECT_NEAR(CardAt(0, 1)->CardPosition().y - CardAt(0)->CardPosition().y, 0.4075f, 1e-4f);
    // Only 5S fits on 6H, so the run is split and eight cards stay behind.
    ASSERT_TRUE(CardAt(0)->TryMove(CardAt(1)));
    backend->Settle();
    EXPECT_EQ(ColumnText(1), "6H 5S");
    EXPECT_NEAR(CardAt(0, 1)->CardPosition().y - CardAt(0)->CardPosition().y, 0.43f, 1e-5f);
}

TEST_F(SpacingTest, onlyTheTopRunIsUnshaded_aCardOfAnotherSuitUnderItIsShaded) {
    ArrangeTable({"#9D 4C 9H 8S 7S"});
    EXPECT_FALSE(CardAt(0, 0)->shadow());
    EXPECT_FALSE(CardAt(0, 1)->shadow());
    EXPECT_TRUE(CardAt(0, 2)->shadow());  // 8S lies on 9H: another suit
    EXPECT_TRUE(CardAt(0, 3)->shadow());
    EXPECT_TRUE(CardAt(0, 4)->shadow());  // face down
    // The flag alone would not show on screen; the sprite's colour has to follow it.
    auto tint = [](PlayingCard* c) {
        return c->ActiveObject->GetComponent<platform::SpriteRenderer>()->color.r;
    };
    EXPECT_FLOAT_EQ(tint(CardAt(0, 2)), 0.7f);
    EXPECT_FLOAT_EQ(tint(CardAt(0, 0)), 1.f);
}

TEST_F(SpacingTest, secondPassOnAnUnchangedColumn_startsNoAnimation) {
    ArrangeTable({"#3D #4D 4C 9H 8S 7S 6S"});
    // ArrangeTable has already placed the cards. Without this zero the check after the second pass
    // would prove nothing.
    ASSERT_EQ(platform::Runtime::Get().animations().Count(), 0);
    RefreshCardsPositions{General::Board()[0]};
    EXPECT_EQ(platform::Runtime::Get().animations().Count(), 0);
}

TEST_F(SpacingTest, cardMovedOntoAnEmptyColumn_lies0075BelowThePlaceholder) {
    ArrangeTable({"9H 8S", ""});
    PlayingCard* eight = CardAt(0);
    ASSERT_TRUE(eight->TryMove(General::Board()[1]));
    backend->Settle();
    // The placeholder's height is 1.0, so the first card lies at 0.925, as in a column that was
    // never empty.
    EXPECT_EQ(eight->CardPosition(), platform::Vector3(-4.2f, 0.925f, -0.01f));
    EXPECT_EQ(eight->ActiveObject->position(), eight->CardPosition());
}
