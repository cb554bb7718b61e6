// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "history/history.h"
#include "platform/runtime.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "support/game_fixture.h"

// These tests check which moves TryMove accepts and what an accepted one changes, and which column
// a dragged card would drop on. A move starts from the top run of a column, the face-up cards of
// one suit in descending order, and takes the part of it whose highest card is one lower than the
// target's top. An accepted move updates the columns, the move count, the points and the history
// together; a refused one leaves all of them as they were. BoundedCard chooses a target by
// position.
class MovesTest : public GameTest {
  protected:
    // Tries the move of column from's top run onto column to, as the pointer input does.
    bool Move(int from, int to) { return CardAt(from)->TryMove(CardAt(to)); }
};

TEST_F(MovesTest, tryMove_table) {
    struct Case {
        const char* name;
        std::vector<std::string> table;
        int from, to;
        bool moved;
        std::string fromAfter, toAfter;
    };
    // With 7S 6S 5S and a target of 7H, the 6 is the card that fits, so 6S 5S go and the 7 stays.
    // A face-down card turns up only when the move uncovers it: "#9D 5S" becomes "9D", but "#9D 7S
    // 6S 5S" keeps its "#" as the 7 still covers it.
    const Case cases[] = {
        {"empty target takes the whole top run",
         {"#9D 8C 7S 6S 5S", ""},
         0,
         1,
         true,
         "#9D 8C",
         "7S 6S 5S"},
        {"target one higher than a card inside the run splits it",
         {"#9D 7S 6S 5S", "7H"},
         0,
         1,
         true,
         "#9D 7S",
         "7H 6S 5S"},
        {"another suit's target is allowed", {"#9D 5S", "6D"}, 0, 1, true, "9D", "6D 5S"},
        {"no card of the run fits", {"#9D 5S", "7H"}, 0, 1, false, "#9D 5S", "7H"},
        {"the run stops at another suit", {"8C 7S 6S", "9H"}, 0, 1, false, "8C 7S 6S", "9H"},
        {"the run stops at a face-down card", {"#8S 7S 6S", "9H"}, 0, 1, false, "#8S 7S 6S", "9H"},
        {"onto the own column", {"8S 7S 6S"}, 0, 0, false, "8S 7S 6S", "8S 7S 6S"},
        {"emptying a column", {"5S", "6H"}, 0, 1, true, "", "6H 5S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrangeTable(c.table);
        // The values are read after the table is laid, so only the move itself counts: one more
        // move, one point less and one history step, or no change at all.
        const int moves = MovesMenager::Value(), points = PointsMenager::Value();
        const size_t steps = History::StepsHistory().size();
        EXPECT_EQ(Move(c.from, c.to), c.moved);
        backend->Settle();
        EXPECT_EQ(ColumnText(c.from), c.fromAfter);
        EXPECT_EQ(ColumnText(c.to), c.toAfter);
        EXPECT_EQ(MovesMenager::Value(), moves + (c.moved ? 1 : 0));
        EXPECT_EQ(PointsMenager::Value(), points - (c.moved ? 1 : 0));
        EXPECT_EQ(History::StepsHistory().size(), steps + (c.moved ? 1 : 0));
    }
}

TEST_F(MovesTest, emptiedColumn_leavesThePlaceholderUntouched_andTakesAnyRunAfterwards) {
    ArrangeTable({"5S", "6H", "QC JC"});
    // The only card of a column lies directly on the placeholder.
    PlayingCard* placeholder = CardAt(0)->before;
    ASSERT_TRUE(Move(0, 1));
    // The board must fall back to the same placeholder object, with no link upwards left;
    // otherwise the next run would be laid on a card that has gone.
    EXPECT_EQ(General::Board()[0], placeholder);
    EXPECT_FALSE(placeholder->Visible());
    EXPECT_EQ(placeholder->next, nullptr);
    ASSERT_TRUE(Move(2, 0));
    EXPECT_EQ(ColumnText(0), "QC JC");
}

TEST_F(MovesTest, aCardOfTheTargetColumnStandsForItsTop) {
    ArrangeTable({"#3D 8C", "#4D 9H"});
    // This is the face-down 4 under the 9. An 8 cannot go on a 4, so the move succeeds only
    // because the column's top is used in its place.
    PlayingCard* faceDown = CardAt(1, 1);
    EXPECT_TRUE(CardAt(0)->TryMove(faceDown));
    EXPECT_EQ(ColumnText(1), "#4D 9H 8C");
}

TEST_F(MovesTest, stockCardsNeverTakePart) {
    ArrangeTable({"5S", "6H"});
    PlayingCard* six = CardAt(1);
    six->IsAdditionalCard = true;  // as if it lay in the stock
    // 5S onto 6H is a legal move by rank, so the stock flag is the sole reason for the refusal,
    // first on the target and then on the moving card.
    EXPECT_FALSE(CardAt(0)->TryMove(six));
    six->IsAdditionalCard = false;
    CardAt(0)->IsAdditionalCard = true;
    EXPECT_FALSE(CardAt(0)->TryMove(six));
    CardAt(0)->IsAdditionalCard = false;
    EXPECT_EQ(ColumnText(0), "5S");
}

TEST_F(MovesTest, boundedCard_dropTargetTable) {
    // Tops: column 1 at (-4.2, 0.925), column 2 at (-3, 0.925), column 3 at (-1.8, -2.085).
    ArrangeTable({"5S", "6H", "7D", "KC QC JC 10C 9C 8C 7C 6C"});
    struct Case {
        const char* name;
        float x, y;
        int expected;  // -1: no target
    };
    // Columns stand 1.2 apart, starting at x = -5.4, and a column is in reach up to 0.9. At x =
    // -3.2 column 1 is 1.0 away and column 2 only 0.2; at 6.5 the last column, at 5.4, is 1.1
    // away. At (-2.3, 0.9) column 3 is 0.5 away in x but about 3 in y, so column 2 wins.
    const Case cases[] = {
        {"right over column 1", -4.2f, 0.5f, 1},
        {"equally near columns 1 and 2: the lower column", -3.6f, 0.925f, 1},
        {"within 0.9 of column 2 only", -3.2f, 0.9f, 2},
        {"nearer column 3 in x, but column 2 in the x-y plane", -2.3f, 0.9f, 2},
        {"over its own column only", -5.4f, 0.5f, -1},
        {"beyond the last column", 6.5f, 0.5f, -1},
    };
    PlayingCard* dragged = CardAt(0);
    for (const Case& c : cases) {
        dragged->ActiveObject->SetPosition({c.x, c.y, -8});
        // Place alone decides here: the 5 gets column 2 as its target although its 7 could not
        // take it. Whether the cards fit is for TryMove to judge.
        PlayingCard* target = dragged->BoundedCard();
        EXPECT_EQ(target ? target->TableNumber() : -1, c.expected) << c.name;
    }
}
