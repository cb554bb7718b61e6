// SPDX-License-Identifier: GPL-3.0-or-later
// The variant played last (the one Return deals in the variant choice) is kept in
// preferences.xml, so that it survives the end of the program.
#include <gtest/gtest.h>

#include <string>

#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "save/preferences.h"
#include "support/game_fixture.h"
#include "ui/buttons_action_menager.h"
#include "ui/deal_entry.h"
#include "ui/window_focus.h"
#include "ui/windows_menager.h"

namespace {

class LastVariantTest : public GameTest {
  protected:
    void Key(const std::string& name) {
        platform::KeyPress press;
        ASSERT_TRUE(platform::ParseKeyPress(name, press)) << name;
        platform::Runtime::Get().QueueKeyDown(press);
        backend->Step();
    }
    // The object of the button the focus frame is drawn round, or "".
    static std::string Framed() {
        platform::GameObject* window = WindowFocus::FrontWindow();
        if (!window) return "";
        for (platform::GameObject* o : window->Hierarchy())
            if (o->name() == "FocusRing") return o->parent() ? o->parent()->name() : "";
        return "";
    }
};

TEST_F(LastVariantTest, theVariantPlayedLast_survivesARestartOfTheProgram) {
    ButtonsActionMenager::ChoseColors(4);
    ASSERT_EQ(General::ChosenGame(), 4);
    data_file::WaitUntilWritten();
    StartProgram();
    EXPECT_EQ(DealEntry::LastVariant(), 4);
    ButtonsActionMenager::ChoseColors(1);
    data_file::WaitUntilWritten();
    StartProgram();
    EXPECT_EQ(DealEntry::LastVariant(), 1);
}

TEST_F(LastVariantTest, afterARestart_theFrameAndReturn_followTheVariantPlayedLast) {
    // The way a player meets it: one suit played, the program ended, started again, the game
    // continued, F2, Yes, a deal number typed and Return.
    ButtonsActionMenager::ChoseColors(1);
    backend->Settle();
    data_file::WaitUntilWritten();
    StartProgram();
    backend->Settle();
    Key("return");
    backend->Settle();
    Key("f2");
    backend->Settle();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "AreYouSureNewGame");
    Key("left");
    Key("return");
    // From the first frame the window shows, the frame is on the variant played last.
    for (int frame = 0; frame < 60 && !WindowFocus::FrontWindow(); ++frame) backend->Step();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "SelectGame");
    EXPECT_EQ(Framed(), "OneSuitButton");
    backend->Settle();
    Key("5");
    Key("return");
    backend->Settle();
    EXPECT_EQ(General::ChosenGame(), 1);
    EXPECT_EQ(DealNumber::Current(), 5u);
}

TEST_F(LastVariantTest, aStoredVariantThatIsNoVariant_readsAsTwoSuits) {
    for (const char* value : {"3", "0", "x", "-4"}) {
        SCOPED_TRACE(value);
        data_file::WaitUntilWritten();
        std::string error;
        ASSERT_TRUE(platform::Files::WriteAtomically(
            Preferences::PreferencesPath(),
            std::string("<Preferences><LastVariant>") + value + "</LastVariant></Preferences>",
            error));
        StartProgram();
        EXPECT_EQ(DealEntry::LastVariant(), 2);
    }
}

}  // namespace
