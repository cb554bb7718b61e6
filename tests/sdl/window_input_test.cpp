// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer through the real front end: the click that focuses the window acts, and a run
// being dragged stays under the pointer when the window changes size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "cards/playing_card.h"
#include "game/controller/cards_move.h"
#include "game/controller/general.h"
#include "platform/camera.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "sdl/offscreen_window.h"
#include "ui/windows_menager.h"

namespace {

class WindowInputTest : public OffscreenWindowTest {
  protected:
    void SetUp() override { OpenTable(1280, 720); }
    // A mouse event at a point of the window, in its own coordinates, as the system sends it.
    static void Send(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Where a table point is drawn, in the window's coordinates (y down).
    platform::Vector2 WindowPointOf(const platform::Vector3& table) const {
        const platform::Vector2 screen = backend->ScreenPointOf(table);
        return {screen.x, static_cast<float>(platform::Runtime::Get().screenHeight()) - screen.y};
    }
};

TEST_F(WindowInputTest, theClickThatFocusesTheWindow_goesThroughToIt) {
    const char* hint = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint, "1");
}

TEST_F(WindowInputTest, aRunDraggedWhileTheWindowChangesSize_staysUnderThePointer) {
    WindowsMenager::CloseActiveWindow();
    General::InitGame(1);
    Settle();
    Frames(2);
    PlayingCard* card = General::Board()[0];
    const platform::Vector2 at = WindowPointOf(card->CardPosition());
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    Send(SDL_MOUSEBUTTONDOWN, x, y);
    Frames(1);
    Send(SDL_MOUSEMOTION, x + 40, y + 60);
    Frames(2);
    ASSERT_TRUE(CardsMove::SomeCardIsDraging());
    ASSERT_EQ(General::ChosenCard(), card);
    auto offset = [&] {
        const platform::Vector2 drawn = WindowPointOf(card->ActiveObject->position());
        return platform::Vector2{drawn.x - static_cast<float>(x + 40),
                                 drawn.y - static_cast<float>(y + 60)};
    };
    const platform::Vector2 before = offset();
    // The pointer stays where it is in the window; the window grows under it.
    SDL_SetWindowSize(backend->window(), 1280, 1000);
    Frames(3);
    const platform::Vector2 after = offset();
    // The card is drawn smaller or larger with the new fit; it stays within a few points.
    EXPECT_LT(std::fabs(after.x - before.x), 12.f) << before.x << " -> " << after.x;
    EXPECT_LT(std::fabs(after.y - before.y), 12.f) << before.y << " -> " << after.y;
    Send(SDL_MOUSEBUTTONUP, x + 40, y + 60);
    Frames(2);
}

}  // namespace
