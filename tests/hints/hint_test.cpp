// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/general.h"
#include "hints/hint.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "support/game_fixture.h"

class HintTest : public GameTest {
protected:
    // The suggestions as "source>target" column pairs.
    static std::vector<std::string> Suggestions() {
        std::vector<std::string> out;
        for (const HintElement& e : Hint::AllElements)
            out.push_back(std::to_string(e.What()->TableNumber()) + ">" + std::to_string(e.Where()->TableNumber()));
        return out;
    }
    // The given columns, the rest filled with Kings of diamonds, which take part in no move.
    void Arrange(std::vector<std::string> table, const std::vector<std::string>& deals = {}) {
        while (table.size() < 10) table.push_back("KD");
        ArrangeTable(table, 4, deals);
    }
    long Heard(const std::string& clip) {
        const auto heard = backend->audio().Heard();
        return std::count(heard.begin(), heard.end(), clip);
    }
};

TEST_F(HintTest, usefulnessRules_table) {
    struct Case {
        const char* name;
        std::vector<std::string> table;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a run filling its column is never suggested for an empty column", {"8S 7S", ""}, {}},
        {"a run lying on a card is suggested for an empty column", {"#3D 8S 7S", ""}, {"0>1"}},
        {"part of a run never goes onto another suit", {"9S 8S 7S", "8H"}, {}},
        {"a whole run goes onto another suit when the card under it is not one higher", {"#3D 8S 7S", "9H"}, {"0>1"}},
        {"part of a same-suit run does not join a target whose run head is lower", {"#2D 9S 8S 7S 6S", "9C 8S"}, {}},
        {"the card under the run counts with its value even face down", {"#9H 8S 7S", "9D"}, {}},
        {"a face-down card under the run that is not one higher does not stop it", {"#5H 8S 7S", "9D"}, {"0>1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c.table);
        Hint::Refresh();
        EXPECT_EQ(Suggestions(), c.expected);
    }
}

TEST_F(HintTest, sameSuitSplit_isSuggestedOnlyOntoAHigherRunHead) {
    // 7S 6S of column 0 may join column 1's 8S when column 1's run reaches higher (K) than
    // column 0's run head (9S).
    Arrange({"#2D 9S 8S 7S 6S", "KS QS JS 10S 9S 8S"});
    Hint::Refresh();
    EXPECT_EQ(Suggestions(), std::vector<std::string>{"0>1"});
}

TEST_F(HintTest, noUsefulMoveNoDeal_isGameOverOnceAtTheNextRefresh_evenWithUselessMovesLeft) {
    Arrange({"8S 7S", "", "KH", "KD"});
    backend->audio().Forget();
    Hint::Refresh();
    EXPECT_TRUE(Hint::AllElements.empty());
    EXPECT_EQ(Heard("game-over"), 1);
    // Not while a deal is left.
    Arrange({"8S 7S", "", "KH", "KD"}, {"2C 2C 2C 2C 2C 2C 2C 2C 2C 2C"});
    backend->audio().Forget();
    Hint::Refresh();
    EXPECT_EQ(Heard("game-over"), 0);
    // Not when no game is running (a won game has set the variant to -1).
    Arrange({"8S 7S", "", "KH", "KD"});
    General::ChosenGame = -1;
    backend->audio().Forget();
    Hint::Refresh();
    EXPECT_EQ(Heard("game-over"), 0);
}

TEST_F(HintTest, emptyListWithADealLeft_showPlaysNoHintAndPulsesTheStock) {
    Arrange({"8S 7S", "", "KH"}, {"2C 2C 2C 2C 2C 2C 2C 2C 2C 2C"});
    Hint::Refresh();
    backend->audio().Forget();
    Hint::Show();
    EXPECT_EQ(Heard("nohint"), 1);
    PlayingCard* stockTop = AddCards::NextStockCard();
    EXPECT_TRUE(stockTop->selected());
    EXPECT_EQ(platform::Runtime::Get().animations().Count(), 1);  // only that card pulses
    Hint::Deselect();
    EXPECT_FALSE(stockTop->selected());
    EXPECT_EQ(platform::Runtime::Get().animations().Count(), 0);
}

TEST_F(HintTest, threeSuggestions_cycleInOrder_andAnyChangeStartsAgainAtTheFirst) {
    Arrange({"#2D 5S", "6H", "6D", "6C"});
    Hint::Refresh();
    ASSERT_EQ(Suggestions(), (std::vector<std::string>{"0>1", "0>2", "0>3"}));
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        Hint::Show();
        shown.push_back(Hint::index);
        EXPECT_TRUE(CardAt(0)->selected());
        EXPECT_TRUE(CardAt(Hint::index + 1)->selected());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    // A move rebuilds the list; the next press shows the first again.
    ASSERT_TRUE(CardAt(3)->TryMove(CardAt(0)) == false);
    ASSERT_TRUE(CardAt(0)->TryMove(CardAt(3)));
    EXPECT_FALSE(Hint::SomeElementActive);
    Hint::Show();
    EXPECT_EQ(Hint::index, 0);
}

TEST_F(HintTest, anEmptyTarget_showsItsPlaceholderPulsing_andDeselectHidesItAgain) {
    Arrange({"#3D 8S 7S", ""});
    Hint::Refresh();
    Hint::Show();
    PlayingCard* placeholder = General::Board[1];
    auto* sprite = placeholder->ActiveObject->GetComponent<platform::SpriteRenderer>();
    EXPECT_TRUE(sprite->enabled);
    EXPECT_TRUE(placeholder->selected());
    Hint::Deselect();
    EXPECT_FALSE(sprite->enabled);
    EXPECT_FALSE(placeholder->selected());
    EXPECT_EQ(placeholder->ActiveObject->localScale(), General::normalScale);
}
