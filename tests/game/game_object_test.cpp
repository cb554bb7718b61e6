// SPDX-License-Identifier: GPL-3.0-or-later
// The game object: a fresh one holds nothing of the game before it (what the hand-kept reset
// list used to promise, unchecked), its change list starts without listeners, and code run with
// none made gets one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/coach.h"
#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "game/deals/game_identity.h"
#include "game/demo/demo_record.h"
#include "game/game.h"
#include "game/game_hooks.h"
#include "game/input/keyboard_play.h"
#include "hints/hint.h"
#include "history/history.h"
#include "save/preferences.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/statistics.h"
#include "support/game_fixture.h"
#include "ui/deal_entry.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace {

// Each piece of the game's state, as a question that is true for a fresh game.
struct Fresh {
    const char* what;
    // Asked anew at each call, so the same entry can be false for a played game and true after the
    // next one is made.
    std::function<bool()> holds;
};

// Built once and shared by both tests. The questions hold no pointer to a Game but go through the
// static accessors, so the list stays valid when the game is replaced or destroyed. State newly
// added to the game needs an entry here to be covered.
const std::vector<Fresh>& FreshState() {
    static const std::vector<Fresh> all = {
        {"no game in progress", [] { return General::ChosenGame() == 0; }},
        {"no card records", [] { return General::Cards().empty(); }},
        {"no column tops",
         [] {
             // The board always has its column slots; fresh means that each of them is null.
             for (PlayingCard* top : General::Board())
                 if (top) return false;
             return true;
         }},
        {"nothing chosen", [] { return General::ChosenCard() == nullptr; }},
        {"a full stock", [] { return AddCards::licz() == 4; }},
        {"no suit removed", [] { return PlayingCard::GatherCounter() == 0; }},
        {"no undo steps", [] { return History::StepsHistory().empty(); }},
        {"no redo steps", [] { return History::RedoSteps().empty(); }},
        {"no hints", [] { return Hint::AllElements().empty() && Hint::index() == 0; }},
        {"1000 points", [] { return PointsMenager::Value() == 1000; }},
        {"no moves", [] { return MovesMenager::Value() == 0; }},
        {"no keyboard focus", [] { return KeyboardPlay::Focus() == KeyboardPlay::NoFocus; }},
        {"no deal number", [] { return !DealNumber::Current() && !DealNumber::Requested(); }},
        {"no game identity", [] { return GameIdentity::Current().empty(); }},
        {"the demo never played", [] { return !DemoRecord::UsedThisGame(); }},
        {"no line of advice", [] { return Coach::Notice().empty(); }},
        {"the default preferences",
         [] { return Preferences::DemoPace() == 1 && Preferences::OnlyWinnableDeals(); }},
        {"empty statistics", [] { return Statistics::TwoSuits()->GamesPlayed == 0; }},
        {"no window", [] { return WindowsMenager::ActiveWindowName().empty(); }},
        {"no way back", [] { return WindowsMenager::LastWindowName().empty(); }},
        {"no typed deal number", [] { return DealEntry::Typed().empty(); }},
        {"no background", [] { return !Settings::_BackgroundObject(); }},
    };
    return all;
}

class GameObjectTest : public GameTest {};

TEST_F(GameObjectTest, aFreshGame_holdsNothingOfTheGameBefore) {
    NewGame(2);
    AddCards::MoveAdditionalCards();
    // Plays hinted moves until the history holds four steps. The limit of ten tries ends the loop
    // even if moves are refused or add no step, and a table without hints ends it sooner.
    for (int tries = 0; tries < 10 && History::StepsHistory().size() < 4; ++tries) {
        // The list has to be computed for the table as it now stands before its first element is
        // taken.
        Hint::Refresh();
        if (Hint::AllElements().empty()) break;
        const HintElement& e = Hint::AllElements().front();
        e.What()->TryMove(e.Where());
        backend->Settle();
    }
    // Taking back one step of several leaves both lists filled, so the undo and the redo entries
    // are both stale.
    History::Back();
    backend->Settle();
    Hint::Show();
    KeyboardPlay::FocusColumn(3);
    // Any value but the default 1 will do, to make the preferences entry false.
    Preferences::DemoPace() = 2;
    WindowsMenager::OpenPauseWindow();
    backend->Step();
    // The game got far enough to leave traces in most of its state.
    int stale = 0;
    // Adds one for each question that a fresh game would answer yes and this one answers no.
    for (const Fresh& f : FreshState()) stale += f.holds() ? 0 : 1;
    // Guards against an empty success: if play had left few traces, the checks after Create would
    // pass without proving anything.
    ASSERT_GE(stale, 12);

    // Nothing is reset by hand between the play and the checks; making the new game must be
    // enough.
    Game::Create();
    for (const Fresh& f : FreshState()) EXPECT_TRUE(f.holds()) << f.what;
}

TEST_F(GameObjectTest, aFreshGame_hasNoListeners_andOneIsMadeWhenNoneWas) {
    // Static, so that the lambda can reach it without a capture; it is zeroed on the next line
    // because it would keep its value if the test ran again in the same process.
    static int dealt = 0;
    dealt = 0;
    GameHooks::AddNewDeal([] { ++dealt; });
    // Shows first that the listener is heard at all, otherwise the unchanged count after Create
    // would mean nothing.
    GameHooks::NewDeal();
    EXPECT_EQ(dealt, 1);
    Game::Create();
    GameHooks::NewDeal();
    EXPECT_EQ(dealt, 1) << "a listener of the game before heard the fresh game";

    // No Create follows, so the first question in the list has to bring a game into being, and the
    // others must find it fresh as well.
    Game::Destroy();
    for (const Fresh& f : FreshState()) EXPECT_TRUE(f.holds()) << f.what;
}

}  // namespace
