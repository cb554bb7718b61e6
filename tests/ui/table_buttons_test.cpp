// SPDX-License-Identifier: GPL-3.0-or-later
// The Redo button beside Undo (pressable only with an undone step waiting) and the start
// window's Quit button.
#include <gtest/gtest.h>

#include "cards/playing_card.h"
#include "game/general.h"
#include "history/history.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

namespace {

// Plays one move on an arranged table, then undoes and replays it, reading after each step whether
// the button takes a press; a second test clicks once and looks for the quit request. Each click
// that moves cards is followed by Settle, so the checks see the table at rest.
class TableButtonsTest : public GameTest {
  protected:
    static bool RedoPressable() {
        return platform::Runtime::Get()
            .scene()
            .Find("RedoButton")
            ->GetComponent<platform::Button>()
            ->interactable;
    }
};

TEST_F(TableButtonsTest, redo_isPressableOnlyWithAnUndoneStep_andPlaysItAgain) {
    ArrangeTable({"#9D 6S 5S", "7H", "QC", "QC", "QC", "QC", "QC", "QC", "QC", "QC"}, 4,
                 {"2C 2C 2C 2C 2C 2C 2C 2C 2C 2C"});
    backend->Step();
    EXPECT_FALSE(RedoPressable());
    // The 6S takes the 5S along onto the 7H, so a redo that works leaves 7H 6S 5S.
    ASSERT_TRUE(CardAt(0, 1)->TryMove(CardAt(1)));
    backend->Settle();
    EXPECT_FALSE(RedoPressable());
    ASSERT_TRUE(backend->ClickButton("UndoButton"));
    backend->Settle();
    EXPECT_EQ(ColumnText(0), "#9D 6S 5S");
    EXPECT_TRUE(RedoPressable());
    ASSERT_TRUE(backend->ClickButton("RedoButton"));
    backend->Settle();
    EXPECT_EQ(ColumnText(1), "7H 6S 5S");
    EXPECT_FALSE(RedoPressable());
    // Out of use, a press does nothing.
    ASSERT_TRUE(backend->ClickButton("RedoButton"));
    backend->Settle();
    // One move was made, undone and replayed; the history still holds a single step, so the last
    // press added none.
    EXPECT_EQ(History::StepsHistory.size(), 1u);
}

TEST_F(TableButtonsTest, theStartWindowsQuit_endsTheProgram) {
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    EXPECT_FALSE(platform::Runtime::Get().quitRequested());
    ASSERT_TRUE(backend->ClickButton("QuitButton"));
    EXPECT_TRUE(platform::Runtime::Get().quitRequested());
}

}  // namespace
