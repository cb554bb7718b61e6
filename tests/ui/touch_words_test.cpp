// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' words on a touch screen: Help lists taps, drags and the back gesture in place of
// keys, the variant window says to tap the deal-number box, the unseen-cards panel closes by a
// tap; with keys and a mouse the templates' own texts stay.
#include "ui/touch_words.h"

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/runtime.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

class TouchWordsTest : public GameTest {
  protected:
    static std::string Label(const char* name) {
        platform::GameObject* o = platform::Runtime::Get().scene().Find(name);
        return o ? o->GetComponent<platform::TextLabel>()->text : "(none)";
    }
};

TEST_F(TouchWordsTest, windows_speakOfTaps_onATouchScreenOnly) {
    struct Case {
        bool touch;
        const char* header;
        const char* gesture2;  // Help's third row
        const char* lastRow;   // Help's last row
        const char* dealHint;
        const char* unseen;
    } cases[] = {
        {false, "Keys", "H, right-click", "D; then + and −", "Type a number to play that deal",
         "(U closes)"},
        {true, "Touch", "Double tap", "", "Tap the box to type a deal number", "(tap to close)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touch ? "touch" : "keys");
        platform::Runtime::Get().SetTouchScreen(c.touch);
        WindowsMenager::OpenHelpWindow();
        backend->Settle();
        EXPECT_EQ(Label("KeysHeader"), c.header);
        EXPECT_EQ(Label("Key2"), c.gesture2);
        EXPECT_EQ(Label("Key16"), c.lastRow);
        WindowsMenager::OpenSelectGameWindow();
        backend->Settle();
        EXPECT_EQ(Label("DealHint"), c.dealHint);
        EXPECT_EQ(TouchWords::UnseenCardsCloses(), c.unseen);
    }
}
