// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "hints/hint.h"
#include "platform/runtime.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

// These tests check the stock: which cards a press deals, how they travel, and what else the press
// may or may not set off. A deal takes one group of ten and lays one card on each column;
// AddCards::licz() is the index of the next group, from 4 down to -1 for an empty stock. The board
// changes at once, while the shown objects need further frames to arrive, so tests call Settle
// before they compare positions. Presses go through the hit test like a player's, but some tests
// call MoveAdditionalCards directly.
class StockTest : public GameTest {
  protected:
    // Presses the stock's top card through the hit test.
    void PressStock() {
        // An empty stock has no card to aim at, so the press then goes to a fixed point.
        PlayingCard* top = AddCards::NextStockCard();
        const platform::Vector3 at = top ? top->CardPosition() : platform::Vector3(4.2f, 2.66f, 0);
        TapAt(at.x, at.y);
    }
};

TEST_F(StockTest, fivePresses_dealGroups4To0_kthCardToColumnK_sixthDealsNothing) {
    NewGame(4);
    const int moves = MovesMenager::Value(), points = PointsMenager::Value();
    for (int deal = 0; deal < 5; ++deal) {
        // The first 54 cards of the list lie on the table from the start and the groups follow:
        // the first deal takes group 4, indexes 94 to 103, and the fifth takes group 0, indexes 54
        // to 63.
        const int group = 4 - deal;
        PressStock();
        backend->Settle();
        for (int k = 0; k < 10; ++k) {
            PlayingCard* card = General::Cards()[static_cast<size_t>(54 + 10 * group + k)];
            EXPECT_EQ(General::Board()[static_cast<size_t>(k)], card) << deal << "," << k;
            EXPECT_TRUE(card->Visible());
            EXPECT_FALSE(card->IsAdditionalCard);
            EXPECT_EQ(card->ActiveObject->position(), card->CardPosition());
        }
        EXPECT_EQ(AddCards::licz(), group - 1);
    }
    // A deal is not a move: it neither counts as one nor costs a point.
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_EQ(PointsMenager::Value(), points);
    // A copy of the tops, since the board itself is what a wrong sixth deal would change.
    std::vector<PlayingCard*> tops(General::Board().begin(), General::Board().end());
    AddCards::MoveAdditionalCards();  // a sixth deal
    EXPECT_EQ(std::vector<PlayingCard*>(General::Board().begin(), General::Board().end()), tops);
    EXPECT_EQ(AddCards::licz(), -1);
}

TEST_F(StockTest, dealtCards_leaveOneAfterAnother_onlyTopsLifted) {
    NewGame(2);
    AddCards::MoveAdditionalCards();
    auto& animations = platform::Runtime::Get().animations();
    EXPECT_GE(animations.Count(), 10);
    // The first dealt card leaves first; the tenth is still at the stock after 0.05 s.
    backend->Steps(3);
    PlayingCard* first = General::Board()[0];
    PlayingCard* tenth = General::Board()[9];
    EXPECT_NE(first->ActiveObject->position().y, 2.66f);
    EXPECT_NEAR(tenth->ActiveObject->position().y, 2.66f, 1e-4f);
    EXPECT_LT(tenth->ActiveObject->position().z, 0);  // lifted in front of the table
    // The delay that staggers the deal must be back at its resting state as soon as the call
    // returns, even though the cards are still on their way.
    EXPECT_EQ(PlayingCard::DelayON(), false);
    EXPECT_EQ(PlayingCard::ValueForDelay(), 0);
}

TEST_F(StockTest, dealtAceCompletingASuit_isRemovedBeforeTheNextCardIsDealt) {
    // The single group holds the Ace for column 0 and a 4 for each other column, so the suit is
    // completed by the very first card and nine more have to be dealt after its removal.
    ArrangeTable({"#9D KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "", "5H", "5H", "5H", "5H", "5H",
                  "5H", "5H", "5H"},
                 4, {"AS 4H 4H 4H 4H 4H 4H 4H 4H 4H"});
    PressStock();
    backend->Settle();
    EXPECT_EQ(PlayingCard::GatherCounter(), 1);
    EXPECT_EQ(ColumnText(0), "9D");
    EXPECT_EQ(ColumnText(1), "4H");  // dealt onto the empty column's placeholder
    // This is the place of a first card in column 1: x = -5.4 + 1.2.
    EXPECT_EQ(General::Board()[1]->CardPosition(), platform::Vector3(-4.2f, 0.925f, -0.01f));
    EXPECT_EQ(ColumnText(2), "5H 4H");
    EXPECT_EQ(AddCards::licz(), -1);
}

TEST_F(StockTest, pressWhileTheClockIsStopped_neitherDealsNorDeselects) {
    NewGame(4);
    General::ChosenCard() = General::Board()[2];
    platform::Runtime::Get().SetTimeScale(0);
    PressStock();
    // The index is still 4, so no group left the stock, and the selection set above is untouched.
    EXPECT_EQ(AddCards::licz(), 4);
    EXPECT_EQ(General::ChosenCard(), General::Board()[2]);
}

TEST_F(StockTest, pressThatDeals_isNeverAlsoASelectionOrAMoveTarget) {
    NewGame(4);
    PlayingCard* chosen = General::Board()[0];
    Tap(chosen);
    ASSERT_EQ(General::ChosenCard(), chosen);
    PressStock();
    EXPECT_EQ(AddCards::licz(), 3);
    // The deal drops the earlier selection; the loop below makes sure that the press did not mark
    // another card either, neither a dealt one nor the next in the stock.
    EXPECT_EQ(General::ChosenCard(), nullptr);
    for (PlayingCard* card : General::Cards()) EXPECT_FALSE(card->selected()) << card->ToString();
}

TEST_F(StockTest, lastDealThatLeavesNoUsefulMove_opensTheGameOverWindowOnceTheDealHasLanded) {
    // After the deal the tops are 7S, three 2s, three 4s and three Kings. A move would need an 8,
    // a 3 or a 5 on top, or a 9 for the run 8S 7S, and there is none.
    ArrangeTable({"8S", "KH", "KD", "KC", "QH", "QD", "QC", "JH", "JD", "JC"}, 4,
                 {"7S 2H 2D 2C 4H 4D 4C KS KS KS"});
    PressStock();
    EXPECT_EQ(AddCards::licz(), -1);
    EXPECT_TRUE(Hint::AllElements().empty());
    // Opened at once, shown when the dealt cards are at rest.
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "GameOver");
    // The window is already the active one but not yet at its visible place, as the cards are
    // still travelling.
    EXPECT_NE(WindowsMenager::_ActiveWindow()->position(), WindowsMenager::VisiblePosition);
    backend->Settle();
    backend->RunSeconds(0.2f);
    EXPECT_EQ(WindowsMenager::_ActiveWindow()->position(), WindowsMenager::VisiblePosition);
    // The open window stops the clock, so the cards have to be in their columns by now; the loop
    // below checks each one.
    EXPECT_EQ(platform::Runtime::Get().timeScale(), 0);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(General::Board()[static_cast<size_t>(k)]->ActiveObject->position(),
                  General::Board()[static_cast<size_t>(k)]->CardPosition());
}

// A burst of frames at 60 a second after the press: each of the ten dealt cards is drawn on its
// way, between the stock and its column, in at least one frame; the far columns in several.
TEST_F(StockTest, stockDeal_everyCardIsSeenTravelling_inABurstOfFrames) {
    NewGame(2);
    std::vector<PlayingCard*> dealt;
    // Group 4, the first to be dealt. The pointers and the starting points are taken before the
    // press, because the deal changes the positions.
    for (int k = 0; k < 10; ++k)
        dealt.push_back(General::Cards()[static_cast<size_t>(54 + 40 + k)]);
    std::vector<platform::Vector3> from;
    for (PlayingCard* card : dealt) from.push_back(card->ActiveObject->position());
    PressStock();
    std::vector<int> framesInFlight(10, 0);
    for (int frame = 0; frame < 60; ++frame) {
        for (size_t k = 0; k < dealt.size(); ++k) {
            const platform::Vector3 at = dealt[k]->ActiveObject->position(),
                                    to = dealt[k]->CardPosition();
            const float fromStock = std::hypot(at.x - from[k].x, at.y - from[k].y);
            const float toColumn = std::hypot(at.x - to.x, at.y - to.y);
            // A card counts as in flight only when it is more than 0.05 away from both ends in x
            // and y, so one waiting at the stock or already landed does not count, whatever its
            // depth.
            if (fromStock > 0.05f && toColumn > 0.05f) ++framesInFlight[k];
        }
        // The step comes after the measuring, so the first pass sees the table just after the
        // press and the sixty passes cover one second.
        backend->Step();
    }
    for (size_t k = 0; k < dealt.size(); ++k)
        EXPECT_GE(framesInFlight[k], 1) << "the card for column " << k;
    EXPECT_GE(framesInFlight[0], 5) << "the card for the farthest column";
}
