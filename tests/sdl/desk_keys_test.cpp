// SPDX-License-Identifier: GPL-3.0-or-later
// The keys through the real SDL event path (offscreen): each key's action, and that the play
// keys do nothing while a window is shown or the game is over. Also the right button, the
// double-click, the window title and the window's kept place.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/input/keyboard_play.h"
#include "game/scene/table_scene.h"
#include "hints/hint.h"
#include "history/history.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "scoring/moves_menager.h"
#include "sdl/offscreen_window.h"
#include "testing/state_reset.h"
#include "ui/windows_menager.h"

class DeskKeysTest : public OffscreenWindowTest {
  protected:
    void SetUp() override {
        OpenTable(640, 360,
                  [] { platform::Random::Seed(20261223); });  // a known deal, with useful moves
    }
    void Settle() {
        OffscreenWindowTest::Settle();
        Frames(2);
    }
    void NewGame() {
        WindowsMenager::CloseActiveWindow();
        General::InitGame(2);
        Settle();
    }
    // A key goes down and up again, as the system sends it.
    void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        if (key == SDLK_UNKNOWN) {  // "?": what the keyboard sends is text
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            std::strcpy(e.text.text, "?");
            SDL_PushEvent(&e);
            Frames(2);
            return;
        }
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            e.key.keysym.mod = mod;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
        }
        Frames(2);
    }
    void MouseAt(const platform::Vector3& table, Uint8 button, Uint8 clicks) {
        const platform::Vector2 screen = backend->ScreenPointOf(table);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = button;
            e.button.clicks = clicks;
            e.button.x = static_cast<Sint32>(screen.x);
            e.button.y = static_cast<Sint32>(platform::Runtime::Get().screenHeight() - screen.y);
            SDL_PushEvent(&e);
            Frames(1);
        }
    }
    // A useful move of the dealt game, made as a drop would make it.
    void MakeAMove() {
        ASSERT_FALSE(Hint::AllElements().empty());
        const HintElement e = Hint::AllElements().front();
        ASSERT_TRUE(e.What()->TryMove(e.Where()));
        Settle();
    }
    static std::string Window() { return WindowsMenager::ActiveWindowName(); }
};

TEST_F(DeskKeysTest, undoAndRedoKeys) {
    NewGame();
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
    };
    for (const Case& undo :
         {Case{"Ctrl+Z", SDLK_z, KMOD_LCTRL}, Case{"Backspace", SDLK_BACKSPACE, KMOD_NONE}}) {
        for (const Case& redo : {Case{"Ctrl+Shift+Z", SDLK_z, KMOD_LCTRL | KMOD_LSHIFT},
                                 Case{"Ctrl+Y", SDLK_y, KMOD_RCTRL}}) {
            SCOPED_TRACE(std::string(undo.name) + " then " + redo.name);
            MakeAMove();
            const size_t steps = History::StepsHistory().size();
            Key(undo.key, undo.mod);
            Settle();
            EXPECT_EQ(History::StepsHistory().size(), steps - 1);
            EXPECT_EQ(History::RedoSteps().size(), 1u);
            Key(redo.key, redo.mod);
            Settle();
            EXPECT_EQ(History::StepsHistory().size(), steps);
            EXPECT_TRUE(History::RedoSteps().empty());
        }
    }
}

TEST_F(DeskKeysTest, hintAndDealKeys_andTheRightButton) {
    NewGame();
    Key(SDLK_h);
    EXPECT_TRUE(Hint::SomeElementActive());
    MouseAt({0, -2.5f, 0}, SDL_BUTTON_RIGHT, 1);  // the empty table below the columns
    EXPECT_TRUE(Hint::SomeElementActive());
    EXPECT_EQ(Hint::index(), Hint::AllElements().size() > 1 ? 1 : 0);  // the next hint
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
    };
    int deals = AddCards::licz();
    for (const Case& c :
         {Case{"Return", SDLK_RETURN, KMOD_NONE}, Case{"Space", SDLK_SPACE, KMOD_NONE},
          Case{"Ctrl+D", SDLK_d, KMOD_LCTRL}}) {
        SCOPED_TRACE(c.name);
        Key(c.key, c.mod);
        Settle();
        EXPECT_EQ(AddCards::licz(), --deals);
    }
    Key(SDLK_d);  // the plain D is no deal key
    Settle();
    EXPECT_EQ(AddCards::licz(), deals);
}

TEST_F(DeskKeysTest, windowKeys_openTheirWindows_andReturnPressesTheDefaultButton) {
    NewGame();
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
        const char* window;
    };
    const Case cases[] = {
        {"Ctrl+N", SDLK_n, KMOD_LCTRL, "AreYouSureNewGame"},
        {"F2", SDLK_F2, KMOD_NONE, "AreYouSureNewGame"},
        {"F5", SDLK_F5, KMOD_NONE, "SureForRestartFromPause"},
        {"P", SDLK_p, KMOD_NONE, "Pause"},
        {"Pause", SDLK_PAUSE, KMOD_NONE, "Pause"},
        {"F1", SDLK_F1, KMOD_NONE, "Help"},
        {"?", SDLK_UNKNOWN, KMOD_NONE, "Help"},  // typed text, on whichever key the layout has it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key(c.key, c.mod);
        Frames(2);
        EXPECT_EQ(Window(), c.window);
        EXPECT_EQ(platform::Runtime::Get().timeScale(), 0);
        // Escape: back to the pause window from a question, or to the table from the help.
        if (std::string(c.window) == "Help") {
            Key(SDLK_RETURN);  // "Back"
        } else {
            if (std::string(c.window) != "Pause")
                Key(SDLK_ESCAPE);  // the question leads to the start window
            if (Window() == "StartWindow") Key(SDLK_RETURN);  // "Continue"
            if (Window() == "Pause") Key(SDLK_RETURN);        // "Continue"
        }
        Frames(2);
        EXPECT_EQ(Window(), "");
        EXPECT_EQ(platform::Runtime::Get().timeScale(), 1);
    }
    // Ctrl+N, Return: the question's default is the safe "No", back to the game.
    MakeAMove();
    Key(SDLK_n, KMOD_LCTRL);
    Frames(2);
    Key(SDLK_RETURN);
    Frames(2);
    EXPECT_EQ(Window(), "");
    EXPECT_EQ(MovesMenager::Value(), 1);
    // Ctrl+N, Shift+Tab, Return, Return: the focus to "Yes", then the default variant (two suits).
    Key(SDLK_n, KMOD_LCTRL);
    Frames(2);
    Key(SDLK_TAB, KMOD_LSHIFT);
    Key(SDLK_RETURN);
    Frames(2);
    EXPECT_EQ(Window(), "SelectGame");
    Key(SDLK_RETURN);
    Settle();
    EXPECT_EQ(Window(), "");
    EXPECT_EQ(General::ChosenGame(), 2);
    EXPECT_EQ(MovesMenager::Value(), 0);
}

TEST_F(DeskKeysTest, playKeys_doNothingUnderAWindow_orWhenTheGameIsOver) {
    NewGame();
    MakeAMove();
    auto unchanged = [&](const char* when) {
        SCOPED_TRACE(when);
        const size_t steps = History::StepsHistory().size();
        const int deals = AddCards::licz();
        const std::string window = Window();
        for (SDL_Keycode key :
             {SDLK_z, SDLK_BACKSPACE, SDLK_h, SDLK_SPACE, SDLK_d, SDLK_RIGHT, SDLK_3, SDLK_TAB}) {
            Key(key, key == SDLK_z || key == SDLK_d ? KMOD_LCTRL : KMOD_NONE);
            Settle();
        }
        EXPECT_EQ(History::StepsHistory().size(), steps);
        EXPECT_EQ(AddCards::licz(), deals);
        EXPECT_FALSE(Hint::SomeElementActive());
        EXPECT_EQ(KeyboardPlay::Focus(), KeyboardPlay::NoFocus);
        EXPECT_EQ(Window(), window);
    };
    Key(SDLK_p);
    Frames(2);
    ASSERT_EQ(Window(), "Pause");
    unchanged("the pause window");
    Key(SDLK_p);  // Continue (the play keys above moved the window's focus)
    Frames(2);
    ASSERT_EQ(Window(), "");
    General::GameOver();
    Frames(2);
    ASSERT_EQ(Window(), "GameOver");
    unchanged("the game-over window");
}

TEST_F(DeskKeysTest, keyboardPlayKeys_moveTheFocus_andCtrlQEndsTheProgramSaved) {
    NewGame();
    Key(SDLK_3);
    EXPECT_EQ(KeyboardPlay::Focus(), 2);
    Key(SDLK_0);
    EXPECT_EQ(KeyboardPlay::Focus(), 9);
    Key(SDLK_RIGHT);
    EXPECT_EQ(KeyboardPlay::Focus(), 0);
    Key(SDLK_LEFT);
    EXPECT_EQ(KeyboardPlay::Focus(), 9);
    Key(SDLK_TAB);
    EXPECT_EQ(KeyboardPlay::Focus(), KeyboardPlay::Stock);
    Key(SDLK_TAB);
    EXPECT_EQ(KeyboardPlay::Focus(), 9);
    // The focus covers the whole run; Down takes one card fewer (never none), Up one more
    // (never beyond the run).
    auto fromTop = [](int n) {
        PlayingCard* card = General::Board()[9];
        for (int i = 0; i < n; ++i) card = card->before;
        return card;
    };
    const int run = KeyboardPlay::MovableCount(9);
    EXPECT_EQ(KeyboardPlay::FocusedCard(), fromTop(run - 1));
    Key(SDLK_DOWN);
    EXPECT_EQ(KeyboardPlay::FocusedCard(), fromTop(std::max(run - 2, 0)));
    Key(SDLK_UP);
    Key(SDLK_UP);
    EXPECT_EQ(KeyboardPlay::FocusedCard(), fromTop(run - 1));
    while (KeyboardPlay::FocusedCard() != General::Board()[9]) Key(SDLK_DOWN);
    Key(SDLK_SPACE);  // takes column 10's top card
    EXPECT_EQ(General::ChosenCard(), General::Board()[9]);
    Key(SDLK_SPACE);  // again on the same column: put back, as a second tap does
    EXPECT_EQ(General::ChosenCard(), nullptr);

    Key(SDLK_q, KMOD_LCTRL);
    EXPECT_FALSE(backend->ScriptedFrame(1.f / 60));  // the run ends
    platform::Runtime::Get().ApplicationQuit();      // as the program does then
    EXPECT_TRUE(platform::Files::FileExists(dataDir.str() + "/game.xml"));
}

TEST_F(DeskKeysTest, doubleClick_title_andTheWindowPlace) {
    EXPECT_STREQ(SDL_GetWindowTitle(backend->window()), "Spider Patience");
    NewGame();
    EXPECT_STREQ(SDL_GetWindowTitle(backend->window()),
                 "Spider Patience \u2014 deal 20261223, two suits");

    // A double-click sends a run with a place to go there (or shakes it): either way the
    // press path runs, and a move it makes is counted.
    PlayingCard* what = nullptr;
    for (const HintElement& e : Hint::AllElements())
        if (e.What()->FindMovable(e.Where()) == e.What()) what = e.What();
    if (what) {
        const platform::Vector3 at = what->CardPosition();
        MouseAt(at, SDL_BUTTON_LEFT, 1);
        MouseAt(at, SDL_BUTTON_LEFT, 2);
        Settle();
        EXPECT_EQ(MovesMenager::Value(), 1);
    }

    SDL_SetWindowSize(backend->window(), 800, 450);
    Frames(2);
    const platform::sdl::WindowPlace place = backend->windowPlace();
    EXPECT_EQ(place.width, 800);
    EXPECT_EQ(place.height, 450);
    EXPECT_FALSE(place.fullscreen);
}
