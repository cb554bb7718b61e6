// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard focus in windows: questions that end or lose something have the safe "No" as
// their default, every window shows a frame on the button Return presses, and Tab, Shift+Tab
// and the arrows move it, so that the variant can be chosen by keys alone.
#include "ui/window_focus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/controller/general.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

namespace {

class WindowFocusTest : public GameTest {
  protected:
    void Key(const std::string& name) {
        platform::KeyPress press;
        ASSERT_TRUE(platform::ParseKeyPress(name, press)) << name;
        platform::Runtime::Get().QueueKeyDown(press);
        backend->Step();
    }
    void Shown() {
        backend->Settle();
        backend->Steps(12);
    }
    // The object of the button the frame is drawn round, or "".
    static std::string Framed() {
        platform::GameObject* window = WindowFocus::FrontWindow();
        if (!window) return "";
        for (platform::GameObject* o : window->Hierarchy())
            if (o->name() == "FocusRing") return o->parent() ? o->parent()->name() : "";
        return "";
    }
};

TEST_F(WindowFocusTest, questionsThatEndOrLoseSomething_defaultToNo_andShowIt) {
    NewGame(2);
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* safeButton;
    };
    const Case cases[] = {
        {"give up", WindowsMenager::OpenSureForGiveUpFromPause, "NoButton"},
        {"new game", WindowsMenager::OpenAreYouSureNewGame, "NoButton"},
        {"new game after a lost game", WindowsMenager::OpenAreYouSureNewGameFromGameOver,
         "NoButton"},
        {"restart", WindowsMenager::OpenSureForRestartFromPause, "NoButton"},
        {"deal of the day", WindowsMenager::OpenAreYouSureDailyDeal, "NoButton"},
        {"reset statistics",
         [] {
             WindowsMenager::OpenStartWindow();
             WindowsMenager::PopUpResetStatistics();
         },
         "NoButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowsMenager::CloseActivePopUp();
        c.open();
        Shown();
        EXPECT_EQ(Framed(), c.safeButton);
        ASSERT_NE(WindowFocus::Focused(), nullptr);
        EXPECT_TRUE(WindowFocus::Focused()->isDefault);
    }
    WindowsMenager::CloseActivePopUp();
}

TEST_F(WindowFocusTest, tabShiftTabAndArrows_moveTheFrame_returnPressesTheFramedButton) {
    ASSERT_TRUE(backend->ClickButton("NewGameButton"));
    Shown();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "SelectGame");
    EXPECT_EQ(Framed(), "TwoSuitsButton");  // the default
    Key("down");
    EXPECT_EQ(Framed(), "FourSuitsButton");
    Key("tab");
    EXPECT_EQ(Framed(), "GradeAny");  // the grade choice, Any to Hard, before Back
    for (int i = 0; i < 4; ++i) Key("tab");
    EXPECT_EQ(Framed(), "BackButton");
    Key("tab");
    EXPECT_EQ(Framed(), "OneSuitButton");  // round to the first
    Key("shift+tab");
    EXPECT_EQ(Framed(), "BackButton");
    for (int i = 0; i < 5; ++i) Key("up");
    Key("left");
    EXPECT_EQ(Framed(), "TwoSuitsButton");
    Key("right");
    Key("return");
    Shown();
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
    EXPECT_EQ(General::ChosenGame(), 4);
}

}  // namespace
