// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "history/history.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "support/game_fixture.h"
#include "support/table_snapshot.h"

namespace {
// One ace short of a full suit: an AS moved onto the 2S completes it.
const char* kKingToTwo = "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S";
// Ten cards, one for each column of the table, so one deal uses up the whole list.
const std::vector<std::string> kDeal = {"2H", "3H", "4H", "5H",  "6H",
                                        "7H", "8H", "9H", "10H", "JH"};

// Joins the cards with single spaces, the form ArrangeTable reads. The space depends on the text
// so far being empty, so none leads the first card, and an empty list gives an empty string.
std::string Deal(const std::vector<std::string>& cards) {
    std::string text;
    for (const std::string& c : cards) text += (text.empty() ? "" : " ") + c;
    return text;
}
}  // namespace

class RedoTest : public GameTest {
  protected:
    // Makes the step, undoes it and redoes it: the table after the redo is the one after the
    // step itself; the undo costs a move and a point, the redo what the step cost.
    void StepUndoRedo(const std::function<void()>& step, bool isMove = true) {
        // The asserts below need a void function and leave only this helper when they fail; the
        // block that called it goes on.
        step();
        backend->Settle();
        // Taken at rest, after Settle, because the table after the redo is compared with it
        // position by position.
        const auto afterStep = TableSnapshot();
        const int points = PointsMenager::Value(), moves = MovesMenager::Value();
        History::Back();
        backend->Settle();
        ASSERT_EQ(History::RedoSteps().size(), 1u);
        History::Redo();
        backend->Settle();
        EXPECT_EQ(SnapshotDifference(TableSnapshot(), afterStep), "");
        EXPECT_EQ(History::RedoSteps().size(), 0u);
        // The redone step is back in the history once. This count also needs ArrangeTable to start
        // each block with an empty history.
        EXPECT_EQ(History::StepsHistory().size(), 1u);
        // A move that left the counter at m ends at m + 2, one for the undo and one for the redo.
        // A deal ends at m + 1, since dealing counts as no move. Points fall by the same amounts.
        EXPECT_EQ(MovesMenager::Value(), moves + 1 + (isMove ? 1 : 0));
        EXPECT_EQ(PointsMenager::Value(), points - 1 - (isMove ? 1 : 0));
    }
};

TEST_F(RedoTest, redoAfterUndo_restoresTheTableBeforeTheUndo) {
    {
        SCOPED_TRACE("a move that turned a card up");
        // TryMove is called on the last card, 5S, yet the run 6S 5S goes along. That bares the
        // face-down 9D, so the redo must turn it up again.
        ArrangeTable({"#9D 6S 5S", "7H"});
        StepUndoRedo([] { EXPECT_TRUE(General::Board()[0]->TryMove(General::Board()[1])); });
    }
    {
        SCOPED_TRACE("a move into an empty column");
        ArrangeTable({"#9D 6S 5S", ""});
        StepUndoRedo([] { EXPECT_TRUE(General::Board()[0]->TryMove(General::Board()[1])); });
    }
    {
        SCOPED_TRACE("a stock deal");
        ArrangeTable({"9D", "8S", "7S", "6S", "5S", "4S", "3S", "2S", "KS", "QS"}, 4,
                     {Deal(kDeal)});
        StepUndoRedo([] { AddCards::MoveAdditionalCards(); }, false);
        // The only stock pile was dealt, undone and dealt again, so an empty stock shows that the
        // redo really took it.
        EXPECT_FALSE(AddCards::AvailableCards());
    }
    {
        SCOPED_TRACE("a move that completed a suit");
        // AS on 2S removes the whole suit, empties column 0 and bares 5H, all within the one step
        // that StepUndoRedo counts.
        ArrangeTable({kKingToTwo, "#5H AS", "9D"});
        StepUndoRedo([] { EXPECT_TRUE(General::Board()[1]->TryMove(General::Board()[0])); });
        EXPECT_EQ(PlayingCard::GatherCounter(), 1);
        EXPECT_EQ(ColumnText(0), "");
    }
}

TEST_F(RedoTest, severalUndosRedoneInOrder_andANewMoveClearsTheList) {
    // The first move bares 9D, the second empties column 1 and makes a run of four on 8S. The
    // second is possible only after the first, so a redo in the wrong order could not reach the
    // same table.
    ArrangeTable({"#9D 6S 5S", "7S", "#2C 8S", "KC"});
    const auto start = TableSnapshot();
    ASSERT_TRUE(CardAt(0)->TryMove(CardAt(1)));  // 6S 5S onto 7S
    backend->Settle();
    ASSERT_TRUE(CardAt(1)->TryMove(CardAt(2)));  // 7S 6S 5S onto 8S
    backend->Settle();
    const auto afterBoth = TableSnapshot();
    // The two undos follow each other without settling, so the second starts from whatever the
    // first has left in motion; the redos below do the same.
    History::Back();
    History::Back();
    backend->Settle();
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), start), "");
    EXPECT_EQ(History::RedoSteps().size(), 2u);
    History::Redo();
    History::Redo();
    backend->Settle();
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), afterBoth), "");
    History::Redo();  // nothing left: changes nothing
    EXPECT_EQ(SnapshotDifference(TableSnapshot(), afterBoth), "");

    History::Back();
    backend->Settle();
    ASSERT_EQ(History::RedoSteps().size(), 1u);
    // Any new step clears the list: a move, a deal, a new game or a restart.
    ASSERT_TRUE(CardAt(1)->TryMove(CardAt(2)));
    EXPECT_TRUE(History::RedoSteps().empty());
    // Fills the list once more, so that its being empty after the restart is the restart's doing.
    History::Back();
    ASSERT_EQ(History::RedoSteps().size(), 1u);
    General::Restart();
    EXPECT_TRUE(History::RedoSteps().empty());
}
