// SPDX-License-Identifier: GPL-3.0-or-later
// The Redo button beside Undo (pressable only with an undone step waiting) and the start
// window's Quit button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "history/history.h"
#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

namespace {

// Buttons are tested through the scene: a table is arranged from text, the backend presses buttons
// by name, and the results are read from the columns, the step history, the buttons' state and
// their places on the screen. After a press on Undo or Redo the tests let the table settle before
// reading the columns. The last test needs no table, as it works on the start window the program
// opens with.
class TableButtonsTest : public GameTest {
  protected:
    // The button is looked up anew on each call, so the answer is its state at that moment. It has
    // to exist in the scene, as the result of the lookup is used unchecked.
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
    // Takes the 6S from column 0 onto the 7H that ends column 1; the 5S lying on it goes along.
    ASSERT_TRUE(CardAt(0, 1)->TryMove(CardAt(1)));
    backend->Settle();
    // A move by itself leaves nothing to redo; only an undo does.
    EXPECT_FALSE(RedoPressable());
    ASSERT_TRUE(backend->ClickButton("UndoButton"));
    backend->Settle();
    // The whole column has to come back as it was, the mark on the 9D included.
    EXPECT_EQ(ColumnText(0), "#9D 6S 5S");
    EXPECT_TRUE(RedoPressable());
    ASSERT_TRUE(backend->ClickButton("RedoButton"));
    backend->Settle();
    EXPECT_EQ(ColumnText(1), "7H 6S 5S");
    EXPECT_FALSE(RedoPressable());
    // Out of use, a press does nothing.
    ASSERT_TRUE(backend->ClickButton("RedoButton"));
    backend->Settle();
    // ClickButton returns true even for a button out of use, so the history is the proof: it holds
    // the one move played again and nothing from the idle press.
    EXPECT_EQ(History::StepsHistory().size(), 1u);
}

// No two pressable things on the table overlap on the screen, whatever its size and shape: the
// table's buttons, the coach's "Back to a win" (shown) and whatever else takes presses there.
TEST_F(TableButtonsTest, noTwoPressableThingsOfTheTableOverlap_atAnyWindowSize) {
    ArrangeTable({"#9D 6S 5S", "7H", "QC", "QC", "QC", "QC", "QC", "QC", "QC", "QC"}, 4,
                 {"2C 2C 2C 2C 2C 2C 2C 2C 2C 2C"});
    platform::Runtime& rt = platform::Runtime::Get();
    platform::GameObject* coach = nullptr;
    for (platform::GameObject* o : rt.scene().Objects())
        if (o->name() == "BackToWinnableTableButton") coach = o;
    // Stops here if the button is missing, because the loop below switches it on through this
    // pointer.
    ASSERT_NE(coach, nullptr);
    struct Box {
        std::string name;
        float x0, y0, x1, y1;  // screen pixels, rounded outward
    };
    // The shapes run from 4:3 (1024x768) to about 2.37:1 (2560x1080), with small and large screens
    // among them.
    const int sizes[][2] = {{640, 360},   {844, 390},   {1024, 768}, {1280, 720},
                            {1920, 1080}, {2560, 1080}, {3840, 2160}};
    for (const auto& size : sizes) {
        rt.SetScreen(size[0], size[1], 96);
        // The frame lets the layout follow the new size before anything is measured. The coach's
        // button is switched on after it, so nothing done in that frame can leave the button out
        // of the boxes.
        backend->Step();
        coach->SetActive(true);  // as the coach shows it once a way back to a win is known
        const platform::Camera* camera = rt.MainCamera();
        ASSERT_NE(camera, nullptr);
        std::vector<Box> boxes;
        for (platform::GameObject* o : rt.scene().Objects()) {
            const auto* button = o->GetComponent<platform::Button>();
            // A button under a switched-off parent can't be pressed and takes no part.
            if (!button || !o->activeInHierarchy()) continue;
            const platform::Vector3 c = o->position();
            // Two opposite corners are projected, half the button's size either way from its
            // centre. Which one comes out smaller on the screen is left open, hence the min and
            // max below.
            const platform::Vector2 a = camera->WorldToScreenPoint(
                {c.x - button->size.x / 2, c.y - button->size.y / 2, c.z});
            const platform::Vector2 b = camera->WorldToScreenPoint(
                {c.x + button->size.x / 2, c.y + button->size.y / 2, c.z});
            boxes.push_back({o->name(), std::floor(std::min(a.x, b.x)),
                             std::floor(std::min(a.y, b.y)), std::ceil(std::max(a.x, b.x)),
                             std::ceil(std::max(a.y, b.y))});
        }
        const auto has = [&boxes](const char* name) {
            return std::any_of(boxes.begin(), boxes.end(),
                               [name](const Box& b) { return b.name == name; });
        };
        // Guards against an empty success: buttons that were missing or hidden could not overlap
        // either.
        for (const char* name :
             {"PauseButton", "UndoButton", "RedoButton", "HintButton", "BackToWinnableTableButton"})
            EXPECT_TRUE(has(name)) << name;
        // Starting j after i takes each pair once and never compares a box with itself.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& p = boxes[i];
                const Box& q = boxes[j];
                // Boxes overlap only if they do so in both directions, and edges that just meet
                // are allowed. Because of the rounding, a button ending at 100.2 and one beginning
                // at 100.6 become 101 and 100 and count as overlapping when their heights meet
                // too.
                const bool overlap = p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1;
                EXPECT_FALSE(overlap)
                    << size[0] << "x" << size[1] << ": " << p.name << " and " << q.name;
            }
    }
}

TEST_F(TableButtonsTest, theStartWindowsQuit_endsTheProgram) {
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    // The request must not be there beforehand, so that the press is what makes it.
    EXPECT_FALSE(platform::Runtime::Get().quitRequested());
    ASSERT_TRUE(backend->ClickButton("QuitButton"));
    EXPECT_TRUE(platform::Runtime::Get().quitRequested());
}

}  // namespace
