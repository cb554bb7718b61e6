// SPDX-License-Identifier: GPL-3.0-or-later
// The game object's commands and its change list: each action of the player, made through
// input, computes the hints once, sounds the put once and tells its changes; a command the
// rules refuse changes and tells nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "history/history.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "support/game_fixture.h"

namespace {

// Takes the array size from GameChanges itself, so a kind added there gets a slot in the tally
// without an edit here.
constexpr std::size_t Kinds = GameChanges::Kinds;
// One tally for each kind of change, indexed by the enum's value. It sits at namespace scope
// because the listeners are plain functions with no fixture to write to, so it keeps its numbers
// from one test to the next until StartCounting zeroes it.
std::array<int, Kinds> told{};

// The listener is called without being told which change it hears, so the kind is a template
// argument and every kind registered has its own function and slot.
template <GameChange C>
void Count() {
    ++told[static_cast<std::size_t>(C)];
}

int Told(GameChange change) {
    return told[static_cast<std::size_t>(change)];
}

}  // namespace

class GameCommandsTest : public GameTest {
  protected:
    // The listeners hang on the current Game object, so they are added after the base set-up has
    // run. A test that made another Game would have to register them again.
    void SetUp() override {
        GameTest::SetUp();
        GameChanges& changes = Game::Current().changes;
        changes.Listen(GameChange::TableChanged, &Count<GameChange::TableChanged>);
        changes.Listen(GameChange::CountersChanged, &Count<GameChange::CountersChanged>);
        changes.Listen(GameChange::GameEnded, &Count<GameChange::GameEnded>);
    }
    // Forgets what was heard and told, and the hint searches made, before the action measured.
    void StartCounting() {
        backend->audio().Forget();
        told.fill(0);
        // The search counter is never reset; its present value becomes the baseline that
        // SearchesSince subtracts.
        searches = Game::Current().hint.searches;
    }
    int SearchesSince() const { return static_cast<int>(Game::Current().hint.searches - searches); }
    int PutsHeard() const {
        const auto heard = backend->audio().Heard();
        return static_cast<int>(std::count(heard.begin(), heard.end(), "cardput"));
    }
    // The name must be that of an object in the scene which carries a Button, as both lookups are
    // dereferenced directly.
    static void PressButton(const char* name) {
        platform::Runtime& rt = platform::Runtime::Get();
        rt.PressButton(*rt.scene().Find(name)->GetComponent<platform::Button>());
    }
    std::uint64_t searches = 0;
};

TEST_F(GameCommandsTest, eachAction_searchesHintsOnce_soundsThePutOnce_andTellsTheTableChanged) {
    // Twelve cards of one suit, lacking only the Ace, so the AS from column 1 makes the full
    // thirteen.
    const std::string kingToTwo = "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S";
    struct Case {
        const char* name;
        std::vector<std::string> columns;
        std::vector<std::string> stock;
        std::function<void()> before;  // not counted
        std::function<void()> action;
        bool counted = true;  // a move or an undo counts; a deal from the stock does not
    };
    // The steps are stored as functions and not run here: CardAt and NextStockCard then look at
    // the table arranged for their own row, not at the one standing when the list is built.
    const Case cases[] = {
        {"tap to move",
         {"#9D 6S 5S", "7H"},
         {},
         [this] { Tap(CardAt(0)); },
         [this] { Tap(CardAt(1)); }},
        {"drag and drop",
         {"#9D 6S 5S", "7H"},
         {},
         {},
         [this] {
             // Card 1 of column 0 is the 6S under the top, so the drag carries 6S 5S together to
             // where the 7H lies.
             const platform::Vector3 to = CardAt(1)->CardPosition();
             Drag(CardAt(0, 1), to.x, to.y);
         }},
        {"a move that completes a suit",
         {kingToTwo, "#3D AS"},
         {},
         [this] { Tap(CardAt(1)); },
         [this] { Tap(CardAt(0)); }},
        {"a press on the stock",
         {"9D", "8C"},
         {"5H 5H 5H 5H 5H 5H 5H 5H 5H 5H"},
         {},
         [this] { Tap(AddCards::NextStockCard()); },
         false},
        {"undo",
         {"#9D 6S 5S", "7H"},
         {},
         [this] {
             Tap(CardAt(0));
             Tap(CardAt(1));
         },
         [] { PressButton("UndoButton"); }},
        {"redo",
         {"#9D 6S 5S", "7H"},
         {},
         [this] {
             Tap(CardAt(0));
             Tap(CardAt(1));
             PressButton("UndoButton");
         },
         [] { PressButton("RedoButton"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrangeTable(c.columns, 4, c.stock);
        // Rows without a preparation hold an empty function, and calling one would throw.
        if (c.before) c.before();
        // What the preparation set going must end before the count starts, or its sounds and
        // changes could be taken for the action's.
        backend->Settle();
        const std::size_t steps = History::StepsHistory().size();
        StartCounting();
        c.action();
        // Compared for difference and not for growth, since undo shortens the history (one step to
        // none in its row) while the other actions lengthen it.
        EXPECT_NE(History::StepsHistory().size(), steps);  // the action was made
        EXPECT_EQ(SearchesSince(), 1);
        EXPECT_EQ(PutsHeard(), 1);
        EXPECT_GE(Told(GameChange::TableChanged), 1);
        // Checked both ways: the deal from the stock must tell no change of the counters at all.
        EXPECT_EQ(Told(GameChange::CountersChanged) > 0, c.counted);
    }
}

TEST_F(GameCommandsTest, aRefusedCommand_changesAndTellsNothing) {
    ArrangeTable({"#9D 6S 5S", "9H"});
    // Counting starts after the table is arranged, so that whatever the arranging tells is left
    // out.
    StartCounting();
    Game& game = Game::Current();
    EXPECT_FALSE(game.Move(*CardAt(0), *CardAt(1)));  // 5S onto 9H
    EXPECT_FALSE(game.DealFromStock());               // no stock left
    game.Undo();                                      // nothing to take back
    game.Redo();                                      // nothing undone
    EXPECT_EQ(ColumnText(0), "#9D 6S 5S");
    EXPECT_EQ(ColumnText(1), "9H");
    EXPECT_TRUE(History::StepsHistory().empty());
    // Compares the whole tally at once. A kind not registered in SetUp would stay at zero here
    // whatever was told.
    EXPECT_EQ(told, (std::array<int, Kinds>{}));
    EXPECT_EQ(SearchesSince(), 0);
}

TEST_F(GameCommandsTest, giveUp_endsTheGame_andTellsIt) {
    ArrangeTable({"#9D 6S 5S", "7H"});
    StartCounting();
    Game::Current().GiveUp();
    // An ended game reads -1, which keeps it apart from the 0 of a fresh one where no variant was
    // chosen yet.
    EXPECT_EQ(General::ChosenGame(), -1);
    EXPECT_FALSE(General::TableTakesPresses());
    EXPECT_EQ(Told(GameChange::GameEnded), 1);
}
