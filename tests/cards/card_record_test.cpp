// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "log/debug.h"
#include "platform/console.h"
#include "support/game_fixture.h"

// These tests check the single card object: its number, text, ordering, links to neighbours, shown
// object and repair. Cards of a column form a chain, in which before points one card down and next
// one card up, with a placeholder as its lowest link; General::Board() holds the top of each
// column, or the placeholder when the column is empty. Table texts list a column from the bottom
// up, with # for face down, and CardAt(column, n) counts n cards down from the top. Several tests
// damage the links by hand and then check what the walk or the repair makes of them.
class CardRecordTest : public GameTest {};

TEST_F(CardRecordTest, numbering_cardsFromZero_placeholders104PlusColumnInBothBranches) {
    // After 104 cards the counter is 104: the placeholders take 104 + c from their column.
    NewGame(4);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(General::Cards()[static_cast<size_t>(104 + c)]->ID(), std::to_string(104 + c));
    // Index 103 is the last real card, so a highest number of 103 shows that counting began at 0
    // and that the placeholders took no number before the cards.
    int highest = -1;
    for (int i = 0; i < 104; ++i)
        highest = std::max(highest, General::Cards()[static_cast<size_t>(i)]->CardNumberID);
    EXPECT_EQ(highest, 103);
    // With the counter reset to 0 first, the placeholders still get 104 + c, and the first card
    // built afterwards gets 0.
    General::DestroyAllCards();
    // The board goes too, so that InitBoard builds new placeholders while the counter stands at 0
    // instead of 104.
    General::DestroyBoard();
    PlayingCard::CountersReset();
    General::InitBoard();
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(General::Board()[static_cast<size_t>(c)]->CardNumberID, 104 + c);
    PlayingCard* fresh = General::Own(new PlayingCard(3, 13, "KierK"));
    // The ten placeholders built just before left the counter alone: the next real card still gets
    // 0.
    EXPECT_EQ(fresh->CardNumberID, 0);
    EXPECT_EQ(fresh->ToString(), "0: Król Kier Tab: -1");
}

TEST_F(CardRecordTest, cardText_ranksSuitsAndPlaceholders) {
    struct Case {
        int suit, value;
        const char* text;
    };
    // Suits 1 to 4 have names of their own; 9 stands for a suit outside that range and reads
    // "Inny". The column is -1 because these cards were never laid on the table.
    const Case cases[] = {{1, 1, "AS Trefl"},  {2, 11, "Walet Karo"}, {3, 12, "Dama Kier"},
                          {4, 13, "Król Pik"}, {4, 7, "7 Pik"},       {9, 10, "10 Inny"}};
    PlayingCard::num() = 57;
    for (const Case& c : cases) {
        PlayingCard* card = General::Own(new PlayingCard(c.suit, c.value, "x"));
        EXPECT_EQ(card->ToString(), card->ID() + ": " + c.text + " Tab: -1");
    }
    ArrangeTable({"KH"});
    // Only column 0 is filled, so entry 3 is still the placeholder of column 3: number 104 + 3 =
    // 107, value -10, and a suit that falls under "Inny".
    EXPECT_EQ(General::Board()[3]->ToString(), "107: -10 Inny Tab: 3");
}

TEST_F(CardRecordTest, compareTo_byShuffleId_nullSortsFirst_placeholdersLast) {
    PlayingCard a(4, 1, "PikA"), b(4, 2, "Pik2");
    // Equal shuffle ids compare as 0 although the values differ (1 and 2), so the rank has no say
    // in the order.
    a.ShuffleID = 5;
    b.ShuffleID = 5;
    EXPECT_EQ(a.CompareTo(&b), 0);
    b.ShuffleID = 200;
    EXPECT_EQ(a.CompareTo(&b), -1);
    EXPECT_EQ(b.CompareTo(&a), 1);
    EXPECT_EQ(a.CompareTo(nullptr), 1);
    General::Cards().clear();  // a and b live on the stack
    PlayingCard::CountersReset();
    NewGame(1);
    // Index 103 is the last real card and 104 the first placeholder, so sorting by this order
    // keeps the placeholders behind the cards.
    EXPECT_EQ(General::Cards()[103]->CompareTo(General::Cards()[104]), -1);
}

TEST_F(CardRecordTest, topAndBottomCard_onPlaceholdersStockAndChains) {
    ArrangeTable({"#5D KS QS", "", "9H"});
    PlayingCard* queen = CardAt(0);
    PlayingCard* five = CardAt(0, 2);
    EXPECT_EQ(five->TopCard(), queen);
    EXPECT_EQ(five->BottomCard(), five);
    EXPECT_EQ(queen->BottomCard(), five);
    PlayingCard* emptyPlaceholder = General::Board()[1];
    EXPECT_EQ(emptyPlaceholder->TopCard(), emptyPlaceholder);
    EXPECT_EQ(emptyPlaceholder->BottomCard(), nullptr);
    // five->before is the placeholder of column 0, from which the search goes up by one card
    // instead of down.
    EXPECT_EQ(five->before->BottomCard(), five);  // a placeholder gives its lowest card
    PlayingCard stock(4, 3, "Pik3");
    stock.IsAdditionalCard = true;
    EXPECT_EQ(stock.TopCard(), &stock);
    // The constructor entered the card at the end of General::Cards(); its pointer must leave the
    // list before the local object dies. This works only while no other card is built after it.
    General::Cards().pop_back();
}

TEST_F(CardRecordTest, bottomCard_selfLink_isCutAndReported) {
    ArrangeTable({"#5D KS QS"});
    Debug::isDebugBuild = true;
    std::vector<std::string> errors;
    platform::Console::SetSink([&](platform::ConsoleLevel level, const std::string& text) {
        if (level == platform::ConsoleLevel::Error) errors.push_back(text);
    });
    PlayingCard* king = CardAt(0, 1);
    king->before = king;
    // The walk goes from the queen to the king and finds the king linked to itself. It cuts that
    // link and gives the king as the lowest card, though the five was laid below it.
    EXPECT_EQ(CardAt(0)->BottomCard(), king);
    EXPECT_EQ(king->before, nullptr);
    EXPECT_TRUE(PlayingCard::anomalies());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "ID == before.ID " + king->ToString());
}

TEST_F(CardRecordTest, bottomCard_loopingChain_endsWithAnErrorInsteadOfHanging) {
    ArrangeTable({"#5D KS QS"});
    PlayingCard* king = CardAt(0, 1);
    PlayingCard* five = CardAt(0, 2);
    five->before = CardAt(0);  // five -> queen -> king -> five ...
    // The result does not matter here: the walk has to return at all and leave the anomaly flag
    // raised.
    CardAt(0)->BottomCard();
    EXPECT_TRUE(PlayingCard::anomalies());
    (void)king;
}

TEST_F(CardRecordTest, visible_sameValueIsANoOp_otherValueRecreatesTheObject) {
    ArrangeTable({"#5D KS"});
    PlayingCard* five = CardAt(0, 1);
    const auto before = five->ActiveObject.id();
    five->SetVisible(false);
    EXPECT_EQ(five->ActiveObject.id(), before);
    five->SetVisible(true);
    // A change of side replaces the platform object, so an id or handle taken earlier no longer
    // names this card's object. Name and position have to be carried over to the new one.
    EXPECT_NE(five->ActiveObject.id(), before);
    EXPECT_EQ(five->ActiveObject->name(), five->ID());
    EXPECT_EQ(five->ActiveObject->position(), five->CardPosition());
}

TEST_F(CardRecordTest, repairer_rebuildsBeforeColumnsAndBoardFromNextLinks) {
    ArrangeTable({"#5D KS QS", "", "9H 8H"});
    PlayingCard* queen = CardAt(0);
    PlayingCard* king = CardAt(0, 1);
    PlayingCard* eight = CardAt(2);
    // Damage: wrong before, wrong column, wrong board entry.
    queen->before = eight;
    king->_TableColumn = 7;
    General::Board()[0] = king;
    // Two steps down from the eight, past the nine, lies the placeholder; the board now claims
    // that a column of two cards is empty.
    General::Board()[2] = General::Board()[2]->before->before;  // the placeholder
    // The links were damaged directly, without a walk that could notice it, so the flag is raised
    // by hand. The repair has to clear it.
    PlayingCard::anomalies() = true;
    PlayingCard::Repairer();
    EXPECT_FALSE(PlayingCard::anomalies());
    EXPECT_EQ(queen->before, king);
    EXPECT_EQ(king->TableColumn(), 0);
    EXPECT_EQ(General::Board()[0], queen);
    EXPECT_EQ(General::Board()[2], eight);
    EXPECT_EQ(ColumnText(0), "#5D KS QS");
    EXPECT_EQ(ColumnText(2), "9H 8H");
}
