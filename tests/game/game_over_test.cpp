// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a lost game: between the move that ends it and its window (while the last cards
// still fly) the table takes no press, as after the winning move.
#include <gtest/gtest.h>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "history/history.h"
#include "platform/runtime.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

namespace {

class GameOverTest : public GameTest {};

TEST_F(GameOverTest, whileTheWindowWaitsForTheLastCards_theTableTakesNoPress) {
    // 6S 5S onto 7H is the last move: after it nothing can go anywhere and the stock is empty.
    ArrangeTable({"#9D 6S 5S", "7H", "AD", "AD", "AD", "AD", "AD", "AD", "AD", "AD"});
    ASSERT_TRUE(CardAt(0, 1)->TryMove(CardAt(1)));
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "GameOver");
    ASSERT_GT(platform::Runtime::Get().animations().Count(), 0);  // the window still waits

    ASSERT_TRUE(backend->ClickButton("UndoButton"));
    ASSERT_TRUE(backend->ClickButton("PauseButton"));
    Tap(CardAt(1));
    EXPECT_EQ(History::StepsHistory().size(), 1u);  // the move stands
    EXPECT_EQ(General::ChosenCard(), nullptr);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "GameOver");  // not replaced by the pause window

    backend->Settle();
    backend->Steps(12);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "GameOver");
    EXPECT_EQ(platform::Runtime::Get().timeScale(), 0);
    EXPECT_EQ(ColumnText(1), "7H 6S 5S");
}

}  // namespace
