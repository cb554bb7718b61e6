// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/history.h"

#include <gtest/gtest.h>

#include <random>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "hints/hint.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "support/game_fixture.h"
#include "support/table_snapshot.h"

namespace {
// Twelve spades, one card short of a full suit. Put at the end of a column, they let an AS
// complete the suit, so one move or one deal triggers a removal.
const char* kKingToTwo = "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S";
}

// The tests share one pattern: arrange a table, take a snapshot, play, undo, and expect an empty
// snapshot difference. Score and move count have to be checked apart from it, because undoing a
// move restores the table but still costs a point and adds to the move counter.
class HistoryTest : public GameTest {
  protected:
    // Takes column numbers and starts from the last card of the source column, so callers here
    // move single cards. Returns false when the move is refused.
    bool Move(int from, int to) { return CardAt(from)->TryMove(CardAt(to)); }
};

// An undo with an empty history must also be free: the point and the counted move that a real undo
// costs are not charged.
TEST_F(HistoryTest, undoWithNothingRecorded_changesNothing) {
    ArrangeTable({"#9D 5S", "6H"});
    const auto before = TableSnapshot();
    const int points = PointsMenager::Value(), moves = MovesMenager::Value();
    const size_t hints = Hint::AllElements().size();
    History::Back();
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), before), "");
    EXPECT_EQ(PointsMenager::Value(), points);
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_EQ(Hint::AllElements().size(), hints);
}

TEST_F(HistoryTest, undoOfMoves_table) {
    struct Case {
        const char* name;
        std::vector<std::string> table;
        // Expected text of column 0 once the move is undone; # marks a face-down card. The first
        // two cases differ just in that mark, so an undo that turned the uncovered card down
        // regardless would fail the second.
        std::string fromAfterUndo;
    };
    const Case cases[] = {
        {"a move that uncovered a card turns it face down again", {"#9D 5S", "6H"}, "#9D 5S"},
        {"a source card that was face up stays face up", {"9D 5S", "6H"}, "9D 5S"},
        {"a move that emptied a column goes back onto the placeholder", {"5S", "6H"}, "5S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrangeTable(c.table);
        const auto before = TableSnapshot();
        // Fetched before the move, while column 0 still has a bottom card to reach the placeholder
        // from; in the third case the move empties the column.
        PlayingCard* placeholder = General::Board()[0]->BottomCard()->before;
        ASSERT_TRUE(Move(0, 1));
        backend->Settle();
        History::Back();
        backend->Settle();
        EXPECT_EQ(ColumnText(0), c.fromAfterUndo);
        EXPECT_EQ(SnapshotDifference(TableSnapshot(), before), "");
        EXPECT_FALSE(placeholder->Visible());
        // 1000 at the start, less 1 for the move and 1 for the undo. Both count as moves too,
        // hence 2 below.
        EXPECT_EQ(PointsMenager::Value(), 998);
        EXPECT_EQ(MovesMenager::Value(), 2);
        // Walks from the last card down to the placeholder, whose value is not above 0, and checks
        // that each card has come to rest where its place in the column puts it.
        for (PlayingCard* card = CardAt(0); card->Value() > 0; card = card->before)
            EXPECT_EQ(card->ActiveObject->position(), card->CardPosition());
    }
}

TEST_F(HistoryTest, undoOfAMoveThatCompletedASuit_bringsTheSuitBack_scoreFallsBy101) {
    ArrangeTable({std::string("9D ") + kKingToTwo, "AS"});
    const auto before = TableSnapshot();
    ASSERT_TRUE(Move(1, 0));
    ASSERT_EQ(PlayingCard::GatherCounter(), 1);
    // Read after the removal, so points is 1000 - 1 + 100 = 1099. The undo takes back the 100 and
    // charges 1, leaving 998.
    const int points = PointsMenager::Value(), moves = MovesMenager::Value();
    History::Back();
    backend->Settle();
    EXPECT_EQ(PlayingCard::GatherCounter(), 0);
    EXPECT_EQ(ColumnText(0), std::string("9D ") + kKingToTwo);
    EXPECT_EQ(ColumnText(1), "AS");
    EXPECT_EQ(PointsMenager::Value(), points - 101);
    EXPECT_EQ(MovesMenager::Value(), moves + 1);
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), before), "");
}

// Here the card turns up because the suit left, not because the moved card did: AS comes from
// column 1, while 9D lies in column 0. The undo has to restore that flip as well.
TEST_F(HistoryTest, undoOfARemovalThatTurnedUpTheCardUnderTheKing_turnsItDownAgain) {
    ArrangeTable({std::string("#9D ") + kKingToTwo, "AS"});
    const auto before = TableSnapshot();
    ASSERT_TRUE(Move(1, 0));
    ASSERT_EQ(ColumnText(0), "9D");
    History::Back();
    backend->Settle();
    EXPECT_EQ(ColumnText(0), std::string("#9D ") + kKingToTwo);
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), before), "");
}

TEST_F(HistoryTest, undoOfADeal_returnsTheTenCardsFaceDown_andTheStockDealsThemAgain) {
    NewGame(4);
    const auto before = TableSnapshot();
    AddCards::MoveAdditionalCards();
    backend->Settle();
    History::Back();
    backend->Settle();
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), before), "");
    EXPECT_EQ(AddCards::licz(), 4);
    for (int k = 0; k < 10; ++k) {
        // The next deal is the last ten of the 104 cards, indexes 94 to 103. Index 94 goes to
        // column 0, which the final check relies on to show that the same card is dealt there
        // again.
        PlayingCard* card = General::Cards()[static_cast<size_t>(94 + k)];
        EXPECT_EQ(card->ActiveObject->position(), card->CardPosition());
        EXPECT_FALSE(card->Visible());
    }
    AddCards::MoveAdditionalCards();
    EXPECT_EQ(General::Board()[0], General::Cards()[94]);
}

TEST_F(HistoryTest, undoOfADealThatCompletedASuit_rebuildsTheTableAsItWas) {
    ArrangeTable(
        {std::string("#9D ") + kKingToTwo, "5H", "5H", "5H", "5H", "5H", "5H", "5H", "5H", "5H"}, 4,
        {"AS 4H 4H 4H 4H 4H 4H 4H 4H 4H"});
    const auto before = TableSnapshot();
    // A deal costs no point, so the score runs 1000, then 1100 with the removal, then 999 after
    // the undo.
    const int points = PointsMenager::Value();
    AddCards::MoveAdditionalCards();
    ASSERT_EQ(PlayingCard::GatherCounter(), 1);
    ASSERT_EQ(ColumnText(0), "9D");
    History::Back();
    backend->Settle();
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), before), "");
    EXPECT_EQ(PointsMenager::Value(), points - 1);  // the removal's 100 went back with it
}

TEST_F(HistoryTest, repeatedUndos_walkBackThroughDealsAndRemovalsToTheFirstMove) {
    ArrangeTable({std::string("#9D ") + kKingToTwo, "AS", "#7C 6H", "7D", "", "", "", "", "", ""},
                 4, {"2C 2C 2C 2C 3D 3D 3D 3D 3D 3D"});
    const auto start = TableSnapshot();
    ASSERT_TRUE(Move(2, 3));  // 6H onto 7D, turns 7C
    ASSERT_TRUE(Move(1, 0));  // AS completes the spades
    AddCards::MoveAdditionalCards();
    ASSERT_TRUE(Move(3, 4));  // the 2C dealt onto 6H goes onto the 3D dealt into an empty column
    // Three moves and one deal. The removal set off by the AS has no entry of its own; it is
    // undone together with that move.
    EXPECT_EQ(History::StepsHistory().size(), 4u);
    while (!History::StepsHistory().empty()) History::Back();
    backend->Settle();
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), start), "");
    // Three moves plus four undos. The deal does not raise the counter when played, but its undo
    // does.
    EXPECT_EQ(MovesMenager::Value(), 3 + 4);
    EXPECT_EQ(PointsMenager::Value(), 1000 - 3 - 4);
}

// From seeded deals of every variant: a few hundred random legal moves and deals, half of
// them the first hint; then everything undone. The table must be the fresh deal again.
TEST_F(HistoryTest, randomPlayUndoneCompletely_restoresTheFreshDeal) {
    int games = 0, actions = 0;
    for (int seed = 1; seed <= 200; ++seed) {
        const int suits = seed % 3 == 0 ? 4 : seed % 3 == 1 ? 1 : 2;
        // Seeds the shuffle, so it must come before InitGame. The choices below draw from their
        // own generator, which keeps them independent of how many numbers the deal uses.
        platform::Random::Seed(static_cast<std::uint64_t>(seed));
        General::InitGame(suits);
        platform::Runtime::Get().animations().StopAll();
        const auto fresh = TableSnapshot();
        std::mt19937 choose(static_cast<std::uint32_t>(seed));
        // moves leaves out deals, steps includes them; steps should match the history's length,
        // and the score formulas below need both.
        int moves = 0, steps = 0, removedPoints = 0;
        for (int action = 0; action < 300 && General::ChosenGame() > 0; ++action) {
            // Of ten values, 0 deals if the stock allows it, the rest below 5 take the first hint,
            // and 5 to 9 pick a random legal move. A 0 with no deal available falls through to the
            // hint.
            const int kind = static_cast<int>(choose() % 10);
            if (kind == 0 && AddCards::AvailableCards()) {
                const int removedBefore = PlayingCard::GatherCounter();
                AddCards::MoveAdditionalCards();
                removedPoints += 100 * (PlayingCard::GatherCounter() - removedBefore);
                ++steps;
                continue;
            }
            // Column pairs with a movable card. An empty source is skipped by its placeholder's
            // value, but an empty target stays allowed.
            std::vector<std::pair<int, int>> legal;
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j)
                    if (i != j && General::Board()[static_cast<size_t>(i)]->Value() > 0 &&
                        General::Board()[static_cast<size_t>(i)]->FindMovable(
                            General::Board()[static_cast<size_t>(j)]))
                        legal.emplace_back(i, j);
            std::pair<int, int> pick;
            if (kind < 5 && !Hint::AllElements().empty()) {
                // Keeps just the hint's column numbers; the move below is then asked of the source
                // column's last card, as for a random pick.
                pick = {Hint::AllElements()[0].What()->TableNumber(),
                        Hint::AllElements()[0].Where()->TableNumber()};
            } else if (!legal.empty()) {
                pick = legal[choose() % legal.size()];
            } else if (AddCards::AvailableCards()) {
                AddCards::MoveAdditionalCards();
                ++steps;
                continue;
            } else {
                break;
            }
            const int removedBefore = PlayingCard::GatherCounter();
            ASSERT_TRUE(General::Board()[static_cast<size_t>(pick.first)]->TryMove(
                General::Board()[static_cast<size_t>(pick.second)]))
                << "seed " << seed;
            removedPoints += 100 * (PlayingCard::GatherCounter() - removedBefore);
            ++moves;
            ++steps;
            platform::Runtime::Get().animations().StopAll();
        }
        if (General::ChosenGame() <= 0) continue;  // won: the statistics already took it
        ASSERT_EQ(static_cast<int>(History::StepsHistory().size()), steps) << "seed " << seed;
        // With 40 moves, 2 deals and one suit removed: 1000 - 40 + 100 = 1060. Undoing all 42
        // steps takes back the 100 and charges 42, giving 918, which is 1000 - 40 - 42.
        EXPECT_EQ(PointsMenager::Value(), 1000 - moves + removedPoints) << "seed " << seed;
        while (!History::StepsHistory().empty()) History::Back();
        platform::Runtime::Get().animations().StopAll();
        ASSERT_EQ(SnapshotDifference(TableSnapshot(), fresh), "") << "seed " << seed;
        EXPECT_EQ(MovesMenager::Value(), moves + steps) << "seed " << seed;
        EXPECT_EQ(PointsMenager::Value(), 1000 - moves - steps) << "seed " << seed;
        ++games;
        actions += steps;
    }
    // Won games are skipped above, so this keeps the test from passing with hardly any game
    // undone: at most 10 of the 200 may drop out.
    EXPECT_GE(games, 190);
    RecordProperty("actions", actions);
}
