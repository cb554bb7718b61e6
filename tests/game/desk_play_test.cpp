// SPDX-License-Identifier: GPL-3.0-or-later
// Playing at a desk on the headless runtime: the double-click's place, keyboard play, the
// help window's way back, and the highlights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/auto_move.h"
#include "game/controller/general.h"
#include "game/input/keyboard_play.h"
#include "game/scene/highlights.h"
#include "hints/hint.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "scoring/moves_menager.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

class DeskPlayTest : public GameTest {
  protected:
    void Key(const std::string& name) {
        platform::KeyPress press;
        ASSERT_TRUE(platform::ParseKeyPress(name, press)) << name;
        platform::Runtime::Get().QueueKeyDown(press);
        backend->Step();
    }
    void Keys(const std::vector<std::string>& names) {
        for (const std::string& name : names) Key(name);
    }
    // The outline's sprite when it is drawn, else null.
    static const platform::SpriteRenderer* Drawn(const char* outline) {
        platform::GameObject* o = platform::Runtime::Get().scene().Find(outline);
        auto* sprite = o ? o->GetComponent<platform::SpriteRenderer>() : nullptr;
        return sprite && sprite->enabled ? sprite : nullptr;
    }
    static platform::Vector3 Centre(const char* outline) {
        return platform::Runtime::Get().scene().Find(outline)->position();
    }
    // Ten columns: the given ones, the rest filled with a Queen of clubs that takes nothing
    // of these tables.
    static std::vector<std::string> Full(std::vector<std::string> columns) {
        while (columns.size() < 10) columns.push_back("QC");
        return columns;
    }
};

TEST_F(DeskPlayTest, bestPlace_table) {
    struct Case {
        const char* name;
        std::vector<std::string> table;
        int fromTop;   // the double-clicked card of column 0
        int expected;  // the column it goes to; -1: none
    };
    const Case cases[] = {
        {"same suit one higher before any suit, though further right", Full({"#9D 5S", "6H", "6S"}),
         0, 2},
        {"any suit one higher: the leftmost", Full({"#9D 5S", "8C", "6H", "6D"}), 0, 2},
        {"a same-suit run goes with the card clicked under it", Full({"#9D 6S 5S", "7H"}), 1, 1},
        {"an empty column when no card takes it", Full({"#9D 5S", "9D", ""}), 0, 2},
        {"a card one higher beats an empty column", Full({"#9D 5S", "", "6H"}), 0, 2},
        {"a whole column is not moved into an empty one", Full({"5S", ""}), 0, -1},
        {"no place at all", Full({"#9D 5S", "9D"}), 0, -1},
        {"a card under another suit cannot be taken", Full({"#9D 6S 5H", "7H"}), 1, -1},
        {"a face-down card cannot be taken", Full({"#9D 6S", "10H"}), 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrangeTable(c.table);
        PlayingCard* card = CardAt(0, c.fromTop);
        PlayingCard* place = auto_move::BestPlace(card);
        EXPECT_EQ(place ? place->TableColumn() : -1, c.expected);
    }
}

TEST_F(DeskPlayTest, doubleClick_movesTheRunThere_orShakesItWithoutAMove) {
    ArrangeTable(Full({"#9D 6S 5S", "7H", "7S"}));
    platform::Runtime& rt = platform::Runtime::Get();
    const platform::Vector2 at =
        backend->ScreenPointOf(CardAt(0, 1)->CardPosition() + platform::Vector3(0, 0.5f, 0));
    backend->PressAtScreen(at);
    backend->Release();
    rt.QueuePointerDown(at, 2);
    backend->Step();
    backend->Release();
    EXPECT_EQ(ColumnText(2), "7S 6S 5S");
    EXPECT_EQ(MovesMenager::Value(), 1);
    EXPECT_EQ(General::ChosenCard(), nullptr);
    backend->Settle();

    PlayingCard* nine = CardAt(0);  // 9D, turned up: nothing takes it
    const platform::Vector2 nineAt = backend->ScreenPointOf(nine->CardPosition());
    backend->PressAtScreen(nineAt);
    backend->Release();
    rt.QueuePointerDown(nineAt, 2);
    backend->Step();
    backend->Release();
    EXPECT_EQ(ColumnText(0), "9D");
    EXPECT_EQ(MovesMenager::Value(), 1);
    EXPECT_GT(rt.animations().CountOn(nine->ActiveObject.get()), 0);  // the shake
    backend->Settle();
    EXPECT_EQ(nine->ActiveObject->position(), nine->CardPosition());  // and it ends at home
}

TEST_F(DeskPlayTest, keyboardPlay_winsAnArrangedGameByKeysOnly) {
    ArrangeTable(Full({"KS QS JS 10S 9S 8S 7S 6S 5S 4S", "#5H 3S", "#8D 2S AS"}), 1);
    PlayingCard::GatherCounter() = 7;  // seven suits are already off the table
    Keys({"2", "space"});              // take 3S
    EXPECT_EQ(General::ChosenCard(), CardAt(1));
    EXPECT_EQ(KeyboardPlay::Focus(), 1);
    Keys({"left", "return"});  // onto 4S
    EXPECT_EQ(ColumnText(0), "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S");
    EXPECT_EQ(ColumnText(1), "5H");
    backend->Settle();
    // Column 3: the run 2S AS; Down takes only the Ace, Up both again.
    Keys({"3", "down"});
    EXPECT_EQ(KeyboardPlay::FocusedCard(), CardAt(2));
    Keys({"up"});
    EXPECT_EQ(KeyboardPlay::FocusedCard(), CardAt(2, 1));
    Keys({"space", "1", "space"});
    EXPECT_EQ(PlayingCard::GatherCounter(), 8);
    backend->Settle();
    backend->RunSeconds(3);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "WinGame");
    EXPECT_EQ(General::ChosenGame(), -1);
}

TEST_F(DeskPlayTest, tabFocusesTheStock_spaceThereDeals_andAPointerMoveHidesTheFocus) {
    ArrangeTable(Full({"9D"}), 4, {"2H 3H 4H 5H 6H 7H 8H 9H 10H JH"});
    Key("tab");
    EXPECT_EQ(KeyboardPlay::Focus(), KeyboardPlay::Stock);
    ASSERT_NE(Drawn("FocusFrame"), nullptr);
    Key("space");
    EXPECT_FALSE(AddCards::AvailableCards());
    EXPECT_EQ(ColumnText(0), "9D 2H");
    Key("tab");
    EXPECT_EQ(KeyboardPlay::Focus(), 0);
    backend->MoveAtTable(1, 1);
    EXPECT_EQ(KeyboardPlay::Focus(), KeyboardPlay::NoFocus);
    EXPECT_EQ(Drawn("FocusFrame"), nullptr);
}

TEST_F(DeskPlayTest, helpWindow_opensAndClosesBackToWhereItCameFrom) {
    // From the start window, by its button; Escape goes back to it (and does not end the program).
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    ASSERT_TRUE(backend->ClickButton("HelpButton"));
    backend->Steps(2);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "Help");
    backend->ReleaseKey(platform::Key::Escape);
    backend->Steps(2);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    EXPECT_FALSE(platform::Runtime::Get().quitRequested());

    // From the table by F1: the game stops, and goes on after the window's button.
    NewGame(2);
    Key("f1");
    backend->Steps(2);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "Help");
    EXPECT_EQ(platform::Runtime::Get().timeScale(), 0);
    ASSERT_TRUE(backend->ClickButton("CloseHelpButton"));
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
    EXPECT_EQ(platform::Runtime::Get().timeScale(), 1);

    // From the pause window by its button; Return presses the default "Back".
    ASSERT_TRUE(backend->ClickButton("PauseButton"));
    backend->Steps(2);
    ASSERT_TRUE(backend->ClickButton("HelpButton"));
    backend->Steps(2);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "Help");
    Key("return");
    backend->Steps(2);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "Pause");
    EXPECT_EQ(platform::Runtime::Get().timeScale(), 0);
}

TEST_F(DeskPlayTest, highlights_chosenRun_hint_dropTarget_hiddenUnderAWindow) {
    // A deal left in the stock: the table after the drop is no game over.
    ArrangeTable(Full({"#9D 6S 5S", "7H"}), 4, {"2C 2C 2C 2C 2C 2C 2C 2C 2C 2C"});
    EXPECT_EQ(Drawn("ChosenOutline"), nullptr);
    Tap(CardAt(0));
    const platform::SpriteRenderer* chosen = Drawn("ChosenOutline");
    ASSERT_NE(chosen, nullptr);
    // Round the run 6S 5S: as high as the two cards and the spacing between them, and more.
    EXPECT_GT(chosen->size.y, 1.4f + 0.43f);
    EXPECT_NEAR(Centre("ChosenOutline").x, -5.4f, 1e-4f);
    Tap(CardAt(0));  // the same run again: chosen no more
    EXPECT_EQ(Drawn("ChosenOutline"), nullptr);
    Hint::Refresh();  // as after every move

    ASSERT_TRUE(backend->ClickButton("HintButton"));
    ASSERT_NE(Drawn("HintOutline"), nullptr);
    ASSERT_NE(Drawn("HintTargetOutline"), nullptr);
    EXPECT_NEAR(Centre("HintTargetOutline").x, -4.2f, 1e-4f);
    EXPECT_EQ(Drawn("HintOutline")->color, Highlights::HintColour);  // not the chosen run's gold

    // A drag over column 1 marks its top card; the outline goes with the drop.
    const platform::Vector3 from = CardAt(0, 1)->CardPosition();
    backend->PressAtTable(from.x, from.y + 0.5f);
    backend->Step();
    backend->MoveAtTable(-4.8f, 0.5f);
    backend->MoveAtTable(-4.25f, 0.2f);
    ASSERT_NE(Drawn("DropOutline"), nullptr);
    EXPECT_NEAR(Centre("DropOutline").x, -4.2f, 1e-4f);
    backend->Release();
    EXPECT_EQ(ColumnText(1), "7H 6S 5S");
    EXPECT_EQ(Drawn("DropOutline"), nullptr);

    Tap(CardAt(1));
    ASSERT_NE(Drawn("ChosenOutline"), nullptr);
    ASSERT_TRUE(backend->ClickButton("PauseButton"));
    backend->Steps(2);
    EXPECT_EQ(Drawn("ChosenOutline"), nullptr);
}
