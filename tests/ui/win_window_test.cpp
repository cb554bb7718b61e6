// SPDX-License-Identifier: GPL-3.0-or-later
// The win window: what it says about the game just won, also when it is shown again on the way
// back from the variant choice.
#include <gtest/gtest.h>

#include <string>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/demo/demo.h"
#include "game/demo/demo_record.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

namespace {

class WinWindowTest : public GameTest {
  protected:
    // A one-suit game one move from its win: seven suits gone, the Ace to go onto the 2. The
    // demo plays through the same moves; byDemo: as if it had been started in this game.
    void WinningMove(bool byDemo = false) {
        ArrangeTable({"KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "AS", "QC", "QC", "QC", "QC", "QC",
                      "QC", "QC", "QC"},
                     1);
        PlayingCard::GatherCounter() = 7;
        DemoRecord::UsedThisGame() = byDemo;
        ASSERT_TRUE(CardAt(1)->TryMove(CardAt(0)));
        Shown();
        ASSERT_EQ(WindowsMenager::ActiveWindowName(), "WinGame");
    }
    void Shown() {
        backend->Settle();
        backend->Steps(12);
    }
    static std::string Label(const char* name) {
        platform::GameObject* object = WindowsMenager::_ActiveWindow().get();
        if (!object) return "(no window)";
        for (platform::GameObject* o : object->Hierarchy())
            if (o->name() == name)
                if (auto* label = o->GetComponent<platform::TextLabel>()) return label->text;
        return "(none)";
    }
};

TEST_F(WinWindowTest, aDemoWin_isStillSolvedByTheDemo_afterNewGameAndBack) {
    for (const bool byDemo : {true, false}) {
        SCOPED_TRACE(byDemo ? "the demo's win" : "the player's win");
        const char* title = byDemo ? "Solved by the demo" : "You won!";
        WinningMove(byDemo);
        EXPECT_EQ(Label("Title"), title);
        ASSERT_TRUE(backend->ClickButton("NewGameButton"));
        Shown();
        ASSERT_EQ(WindowsMenager::ActiveWindowName(), "SelectGame");
        ASSERT_TRUE(backend->ClickButton("BackButton"));
        Shown();
        ASSERT_EQ(WindowsMenager::ActiveWindowName(), "WinGame");
        EXPECT_EQ(Label("Title"), title);
    }
}

}  // namespace

namespace {

TEST_F(WinWindowTest, eachRecord_isNamedBesideItsValue_andOnlyThatOne) {
    struct Case {
        const char* name;
        bool point, time, move;
    };
    const Case cases[] = {
        {"all three", true, true, true},       {"the score only", true, false, false},
        {"the time only", false, true, false}, {"the moves only", false, false, true},
        {"none", false, false, false},
    };
    WinningMove();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowsMenager::LastWinResults() = {"1599", "00:04:00", "121", c.point,
                                            c.time, c.move,     false};
        WindowsMenager::LastWindowName() = "WinGame";
        WindowsMenager::OpenLastWindow();
        Shown();
        ASSERT_EQ(WindowsMenager::ActiveWindowName(), "WinGame");
        EXPECT_EQ(Label("ScoreRecord"), c.point ? "New best score" : "");
        EXPECT_EQ(Label("TimeRecord"), c.time ? "New best time" : "");
        EXPECT_EQ(Label("MovesRecord"), c.move ? "Fewest moves yet" : "");
        EXPECT_EQ(Label("ScoreValue"), "1599");
    }
}

}  // namespace
