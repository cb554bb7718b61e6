// SPDX-License-Identifier: GPL-3.0-or-later
// Keys on the table that lead through a window and back: a question asked by a key returns
// to the table on "No", and Escape lets go of a dragged or key-taken run.
#include <gtest/gtest.h>

#include <string>

#include "cards/playing_card.h"
#include "game/controller/cards_move.h"
#include "game/controller/general.h"
#include "game/input/keyboard_play.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

namespace {

class TableKeysTest : public GameTest {
  protected:
    void Key(const std::string& name) {
        platform::KeyPress press;
        ASSERT_TRUE(platform::ParseKeyPress(name, press)) << name;
        platform::Runtime::Get().QueueKeyDown(press);
        backend->Step();
    }
    void Escape() {
        platform::Runtime::Get().QueueKeyUp(platform::Key::Escape);
        backend->Step();
    }
    void Shown() {
        backend->Settle();
        backend->Steps(12);
    }
    static bool AnyCardChosen() {
        for (PlayingCard* card : General::Cards())
            if (card->selected()) return true;
        return General::ChosenCard() != nullptr;
    }
};

TEST_F(TableKeysTest, aQuestionAskedByAKey_noLeadsBackToTheTable) {
    for (const char* key : {"f5", "ctrl+n", "f2"}) {
        SCOPED_TRACE(key);
        NewGame(2);
        Key(key);
        Shown();
        ASSERT_NE(WindowsMenager::ActiveWindowName(), "");
        ASSERT_TRUE(backend->ClickButton("NoButton"));
        Shown();
        EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
        EXPECT_EQ(platform::Runtime::Get().timeScale(), 1);
    }
    // Asked from the pause window, "No" still leads back there.
    ASSERT_TRUE(backend->ClickButton("PauseButton"));
    Shown();
    ASSERT_TRUE(backend->ClickButton("RestartButton"));
    Shown();
    ASSERT_TRUE(backend->ClickButton("NoButton"));
    Shown();
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "Pause");
}

TEST_F(TableKeysTest, escapeMidDragOrWithAKeyTakenRun_nothingIsChosenAfterContinue) {
    ArrangeTable({"#9D 6S 5S", "7H", "QC", "QC", "QC", "QC", "QC", "QC", "QC", "QC"});
    // In the middle of a drag.
    const platform::Vector3 from = CardAt(0, 1)->CardPosition();
    backend->PressAtTable(from.x, from.y + 0.5f);
    backend->Step();
    backend->MoveAtTable(-3.0f, -1.0f);
    ASSERT_TRUE(CardsMove::SomeCardIsDraging());
    Escape();
    Shown();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    backend->Release();
    ASSERT_TRUE(backend->ClickButton("Continue"));
    Shown();
    EXPECT_FALSE(AnyCardChosen());
    EXPECT_FALSE(CardsMove::SomeCardIsDraging());
    EXPECT_EQ(ColumnText(0), "#9D 6S 5S");
    EXPECT_EQ(CardAt(0)->CardPosition().z,
              CardAt(0)->ActiveObject->position().z);  // back in its place

    // A run taken by the keyboard.
    Key("1");
    Key("return");
    ASSERT_TRUE(AnyCardChosen());
    Escape();
    Shown();
    ASSERT_TRUE(backend->ClickButton("Continue"));
    Shown();
    EXPECT_FALSE(AnyCardChosen());
}

}  // namespace
