// SPDX-License-Identifier: GPL-3.0-or-later
#include "hints/hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/solver_bridge.h"
#include "game/assist/solver_link.h"
#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "solver/position.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

class HintTest : public GameTest {
  protected:
    // The suggestions as "source>target" column pairs.
    static std::vector<std::string> Suggestions() {
        std::vector<std::string> out;
        for (const HintElement& e : Hint::AllElements())
            out.push_back(std::to_string(e.What()->TableNumber()) + ">" +
                          std::to_string(e.Where()->TableNumber()));
        return out;
    }
    // The given columns, the rest filled with Kings of diamonds, which take part in no move.
    void Arrange(std::vector<std::string> table, const std::vector<std::string>& deals = {}) {
        while (table.size() < 10) table.push_back("KD");
        ArrangeTable(table, 4, deals);
    }
    static std::string Label(const char* name) {
        platform::GameObject* object = platform::Runtime::Get().scene().Find(name);
        auto* label = object ? object->GetComponent<platform::TextLabel>() : nullptr;
        return label ? label->text : "(none)";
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
        {"a whole run goes onto another suit when the card under it is not one higher",
         {"#3D 8S 7S", "9H"},
         {"0>1"}},
        {"part of a same-suit run does not join a target whose run head is lower",
         {"#2D 9S 8S 7S 6S", "9C 8S"},
         {}},
        {"the card under the run counts with its value even face down", {"#9H 8S 7S", "9D"}, {}},
        {"a face-down card under the run that is not one higher does not stop it",
         {"#5H 8S 7S", "9D"},
         {"0>1"}},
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

TEST_F(HintTest, gameOver_onlyWhenNoDealAndNoLegalMoveAtAll_table) {
    struct Case {
        const char* name;
        std::vector<std::string> table;
        std::vector<std::string> deals;
        int chosenGame;
        long gameOvers;
    };
    const std::vector<std::string> oneDeal = {"2C 2C 2C 2C 2C 2C 2C 2C 2C 2C"};
    const Case cases[] = {
        {"no move at all, no deal: over", {"8S 7S", "KH", "JC"}, {}, 4, 1},
        {"only a useless move left (a whole column into an empty one): the game goes on",
         {"8S 7S", "", "KH", "KD"},
         {},
         4,
         0},
        {"a deal left", {"8S 7S", "KH", "JC"}, oneDeal, 4, 0},
        {"no game running (a won game has set the variant to -1)",
         {"8S 7S", "KH", "JC"},
         {},
         -1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c.table, c.deals);
        General::ChosenGame() = c.chosenGame;
        backend->audio().Forget();
        Hint::Refresh();
        EXPECT_TRUE(Hint::AllElements().empty());
        EXPECT_EQ(Heard("game-over"), c.gameOvers);
    }
}

// The table of a two-suit game after 51 moves that used to be declared lost: 6S 5S lies on
// 9H 8H 7H, a 7H tops another column, KH QH JH 10H a third, the stock is empty. No move is
// useful by the rule, yet 6S 5S onto the other 7H frees 9H 8H 7H for the 10H.
TEST_F(HintTest, noUsefulMoveButAWinningLine_isNoGameOver_hintSaysSo_andTheLinePlays) {
    ArrangeTable({"KS", "KS", "KS", "#4S 7H", "KS", "KH QH JH 10H", "KS", "#2S 9H 8H 7H 6S 5S",
                  "KS", "#3S 7H"},
                 2);
    backend->audio().Forget();
    Hint::Refresh();
    backend->Settle();
    ASSERT_TRUE(Hint::AllElements().empty());
    EXPECT_EQ(Heard("game-over"), 0);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
    EXPECT_EQ(Label("HintNotice"), "");

    ASSERT_TRUE(backend->ClickButton("HintButton"));
    backend->Step();
    EXPECT_EQ(Heard("nohint"), 1);
    EXPECT_EQ(Label("HintNotice"), Hint::NoUsefulMoveText);
    EXPECT_GT(platform::Runtime::Get().timeScale(), 0);  // the game goes on

    ASSERT_TRUE(CardAt(7, 1)->TryMove(CardAt(9)));  // 6S 5S onto the other 7H
    backend->Step();
    EXPECT_EQ(Label("HintNotice"), "");             // the table changed
    ASSERT_TRUE(CardAt(7, 2)->TryMove(CardAt(5)));  // 9H 8H 7H onto 10H
    backend->Settle();
    EXPECT_EQ(ColumnText(5), "KH QH JH 10H 9H 8H 7H");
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
        shown.push_back(Hint::index());
        EXPECT_TRUE(CardAt(0)->selected());
        EXPECT_TRUE(CardAt(Hint::index() + 1)->selected());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    // A move rebuilds the list; the next press shows the first again.
    ASSERT_TRUE(CardAt(3)->TryMove(CardAt(0)) == false);
    ASSERT_TRUE(CardAt(0)->TryMove(CardAt(3)));
    EXPECT_FALSE(Hint::SomeElementActive());
    Hint::Show();
    EXPECT_EQ(Hint::index(), 0);
}

TEST_F(HintTest, anEmptyTarget_showsItsPlaceholderPulsing_andDeselectHidesItAgain) {
    Arrange({"#3D 8S 7S", ""});
    Hint::Refresh();
    Hint::Show();
    PlayingCard* placeholder = General::Board()[1];
    auto* sprite = placeholder->ActiveObject->GetComponent<platform::SpriteRenderer>();
    EXPECT_TRUE(sprite->enabled);
    EXPECT_TRUE(placeholder->selected());
    Hint::Deselect();
    EXPECT_FALSE(sprite->enabled);
    EXPECT_FALSE(placeholder->selected());
    EXPECT_EQ(placeholder->ActiveObject->localScale(), General::normalScale);
}

TEST_F(HintTest, theMoveThatTakesTheLastOneBack_isNotSuggested) {
    ArrangeTable({"#3D KH QS", "", "AD", "AD", "AD", "AD", "AD", "AD", "AD", "AD"});
    Hint::Refresh();
    ASSERT_EQ(Suggestions(), std::vector<std::string>{"0>1"});  // QS into the empty column
    ASSERT_TRUE(CardAt(0)->TryMove(General::Board()[1]));
    EXPECT_EQ(Suggestions(), std::vector<std::string>{});  // not QS back onto KH
    EXPECT_TRUE(CardAt(1)->TryMove(CardAt(0)));            // which stays a legal move
}

// After Undo the table is the one before the move, and so are its hints: the undone table is
// off the line of play, so the move to it again is no way back.
TEST_F(HintTest, afterUndo_theSameTable_hasTheSameSuggestions) {
    struct Case {
        const char* name;
        std::vector<std::string> table;
        std::vector<std::string> before;
    } cases[] = {
        // 5S between two equal 6S: the move made and undone was the first of two.
        {"equal targets", {"KD 5S", "6S", "6S"}, {"0>1", "0>2"}},
        // The only useful move: QS into the empty column.
        {"only move", {"#3D KH QS", ""}, {"0>1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c.table);
        Hint::Refresh();
        ASSERT_EQ(Suggestions(), c.before);
        ASSERT_TRUE(
            Hint::AllElements().front().What()->TryMove(Hint::AllElements().front().Where()));
        ASSERT_TRUE(backend->ClickButton("UndoButton"));
        backend->Settle();
        EXPECT_EQ(Suggestions(), c.before);
    }
}

// The next move of the known win is suggested even when it leads back to a table of the line
// of play: Hint and B agree on the way on.
TEST_F(HintTest, theMoveTheKnownWinMakes_isSuggested_evenWhenItLeadsBack) {
    // Two suits left (six removed). The spade run went from column 3 onto the 6H of column 4;
    // the win known takes it back into the empty column 3 and then plays on.
    const std::vector<std::string> before = {"KS QS JS 10S 9S 8S 7S 6S",
                                             "KH QH JH 10H 9H 8H 7H",
                                             "5S 4S 3S 2S AS",
                                             "6H",
                                             "5H 4H 3H 2H AH",
                                             "",
                                             "",
                                             "",
                                             "",
                                             ""};
    ArrangeTable(before, 2);
    for (int i = 0; i < 6; ++i) {  // the removed suits: their Kings on the piles
        auto* king = General::Own(new PlayingCard(4, 13, "PikK"));
        king->IsGather = true;
        General::Cards().pop_back();
        General::Cards().insert(General::Cards().end() - 10, king);
    }
    PlayingCard::GatherCounter() = 6;
    Hint::ForgetTables();
    Hint::Refresh();
    ASSERT_TRUE(CardAt(2, 4)->TryMove(CardAt(3)));
    const std::optional<solver::Position> now = solver_bridge::PositionFromTable();
    ASSERT_TRUE(now.has_value());
    const std::vector<solver::Move> win = {{3, 2}, {2, 0}, {3, 1}, {4, 1}};
    ASSERT_TRUE(solver::ReplayWins(*now, win)) << now->Text();
    SolverLink::Learn(*now, SolverLink::State::Winnable, win);
    Hint::Refresh();
    const std::vector<std::string> shown = Suggestions();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "3>2"), shown.end());
}

// Always taking the first hint (and the stock when there is none) must never swing between
// the same tables: no table may come back more than twice on deals 1 to 24 of each variant.
TEST_F(HintTest, alwaysTheFirstHint_neverRepeatsATableMoreThanTwice) {
    for (int suits : {1, 2, 4}) {
        for (std::uint32_t deal = 1; deal <= 24; ++deal) {
            SCOPED_TRACE("deal " + std::to_string(deal) + ", " + std::to_string(suits) + " suits");
            DealNumber::Requested() = deal;
            NewGame(suits);
            std::map<std::string, int> seen;
            int worst = 0;
            for (int move = 0; move < 2000 && General::ChosenGame() > 0 &&
                               WindowsMenager::ActiveWindowName().empty();
                 ++move) {
                std::string table = std::to_string(AddCards::licz());
                for (int c = 0; c < 10; ++c) table += "|" + ColumnText(c);
                worst = std::max(worst, ++seen[table]);
                if (worst > 2) break;
                if (!Hint::AllElements().empty()) {
                    const HintElement first = Hint::AllElements().front();
                    ASSERT_TRUE(first.What()->TryMove(first.Where()));
                } else if (AddCards::AvailableCards()) {
                    AddCards::MoveAdditionalCards();
                } else {
                    break;  // nothing suggested and no deal: the player would be on their own
                }
                backend->Step();
            }
            EXPECT_LE(worst, 2);
        }
    }
}
