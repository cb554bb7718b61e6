// SPDX-License-Identifier: GPL-3.0-or-later
// The table in words for a screen reader: each step between two tables said as a player would
// say it, the columns as lines, and the reader in the scene saying a move, a deal and the
// window that comes to the front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/table_words.h"
#include "platform/reader.h"
#include "platform/runtime.h"
#include "support/game_fixture.h"

namespace {

using solver::Move;
using solver::Position;

// Puts one space between sentences and none at the ends; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& sentences) {
    std::string all;
    for (const std::string& s : sentences) all += (all.empty() ? "" : " ") + s;
    return all;
}

// Takes the table by value, so the caller's own stays as it was before the move. A move the solver
// refuses fails the test here.
Position After(Position table, const Move& move) {
    EXPECT_TRUE(table.Apply(move));
    return table;
}

// Twelve spades without the ace: one A♠ on top completes the suit.
const std::string KingToTwo = "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S";

}  // namespace

TEST(TableWords, eachStep_isSaidInWords) {
    // One string is one deal of ten cards, a card for each column.
    const std::vector<std::string> stockDeal = {"AC AC AC AC AC AC AC AC AC AC"};
    struct Case {
        const char* name;
        Position before;
        Move move;
        bool undo;  // said from the table after back to the table before
        std::string words;
    };
    // Moves count columns from 0 and the words from 1, so {0, 1} reads "from column 1" to "column
    // 2". A run is named by its lowest card alone: 7S 6S is said as 7♠. An undo names the card and
    // its way back, but not the 9♦ that turns face down again.
    const Case cases[] = {
        {"a run onto a card, the card under it turned",
         Position::FromText({"#9D 7S 6S", "8H"}),
         {0, 1},
         false,
         "7♠ from column 1 onto 8♥ in column 2. 9♦ turned up in column 1."},
        {"into an empty column",
         Position::FromText({"5D 10C", "", "KH"}),
         {0, 1},
         false,
         "10♣ from column 1 into empty column 2."},
        {"a suit completed, the card under it turned",
         Position::FromText({"AS", "#4H " + KingToTwo, "QD"}),
         {0, 1},
         false,
         "A♠ from column 1 onto 2♠ in column 2. Spades completed: 1 of 8 suits. 4♥ turned up in "
         "column 2."},
        {"a deal", Position::FromText({"5D", "KH"}, stockDeal), Move::Deal(), false,
         "Ten cards dealt, one onto each column. The stock is empty."},
        {"a move undone",
         Position::FromText({"#9D 7S 6S", "8H"}),
         {0, 1},
         true,
         "Undo: 7♠ back from column 2 to column 1."},
        {"a deal undone", Position::FromText({"5D", "KH"}, stockDeal), Move::Deal(), true,
         "Undo: the deal is back in the stock. 1 deal left in the stock."},
    };
    for (const Case& c : cases) {
        // Change gets only the two tables and never the move, so it has to find the step from what
        // differs. An undo is the same pair in the opposite order.
        const Position after = After(c.before, c.move);
        const std::string said = c.undo ? Joined(table_words::Change(after, c.before))
                                        : Joined(table_words::Change(c.before, after));
        EXPECT_EQ(said, c.words) << c.name;
    }
    const Position table = Position::FromText({"#9D 7S 6S"});
    // Equal tables have no step between them, so nothing is said.
    EXPECT_TRUE(table_words::Change(table, table).empty());
    // Two tables no single step joins (a new game) are said by the deal, not here.
    EXPECT_TRUE(table_words::Change(table, Position::FromText({"KH"})).empty());
}

TEST(TableWords, columns_nameTheFaceUpCards_andCountTheFaceDownOnes) {
    const std::vector<std::string> lines = table_words::Columns(
        Position::FromText({"#9D #3C 7S 6S", "", "AH"}, {"AC AC AC AC AC AC AC AC AC AC"}));
    // Ten columns, then the stock and the completed suits. The text gives three columns; the other
    // seven are empty but still get their lines.
    ASSERT_EQ(lines.size(), 12u);
    // The face-down 9D and 3C are counted and not named, as a player cannot see them either.
    EXPECT_EQ(lines[0], "Column 1: 2 face down, 7♠ 6♠.");
    EXPECT_EQ(lines[1], "Column 2: empty.");
    EXPECT_EQ(lines[2], "Column 3: A♥.");
    EXPECT_EQ(lines[10], "Stock: 1 deal left.");
    EXPECT_EQ(lines[11], "Completed suits: 0 of 8.");
}

// Runs the reader inside the game scene, where the words come from what happens on the table and
// not from a direct call.
class ScreenReaderTest : public GameTest {
  protected:
    platform::KeptReaderOutput& Reader() {
        // The cast is to a reference, so a runtime with another kind of reader throws here at once
        // instead of giving a null to read from.
        return dynamic_cast<platform::KeptReaderOutput&>(platform::Runtime::Get().reader());
    }
    // Joins everything said since the last clear, so a search finds words that run across two
    // sentences.
    std::string AllSaid() { return Joined(Reader().said); }
};

TEST_F(ScreenReaderTest, aTapMove_aNewDeal_andAWindow_areSaid) {
    ArrangeTable({"#9D 7S 6S", "8H"});
    backend->Settle();
    // Drops what was said about the layout itself, so that only the move is searched; the later
    // steps clear for the same reason.
    Reader().said.clear();
    Tap(CardAt(0, 1));
    Tap(CardAt(1));
    backend->Settle();
    // Searched for and not compared whole, since the reader may say more around it.
    EXPECT_NE(AllSaid().find("7♠ from column 1 onto 8♥ in column 2. 9♦ turned up in column 1."),
              std::string::npos)
        << AllSaid();
    ASSERT_FALSE(Reader().columns.empty());
    // The lines are kept in table order, so index 1 is column 2, already with the moved run.
    EXPECT_EQ(Reader().columns[1], "Column 2: 8♥ 7♠ 6♠.");

    Reader().said.clear();
    ASSERT_TRUE(backend->ClickButton("PauseButton"));
    backend->Settle();
    EXPECT_NE(AllSaid().find("Paused. Default button: Continue."), std::string::npos) << AllSaid();

    Reader().said.clear();
    NewGame(2);
    // Only the start is checked, as the deal's number is not fixed by this test.
    EXPECT_NE(AllSaid().find("New deal. Deal "), std::string::npos) << AllSaid();
}
