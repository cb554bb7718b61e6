// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/scene/table_scene.h"
#include "layout/resize_screen.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "sdl/offscreen_window.h"
#include "testing/state_reset.h"
#include "ui/audio_menager.h"
#include "ui/windows_menager.h"

class SdlBackendTest : public OffscreenWindowTest {
  protected:
    void SetUp() override { OpenTable(1280, 720, {}, Audio::ToFile); }
    Uint32 Pixel(int x, int y) { return backend->PixelAt(x, y); }
    // Sends a mouse button event at a table point, as the system would.
    void Mouse(Uint32 type, const platform::Vector3& table) {
        const platform::Vector2 screen = backend->ScreenPointOf(table);
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(screen.x);
        e.button.y = static_cast<Sint32>(platform::Runtime::Get().screenHeight() - screen.y);
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlBackendTest, aDealtTable_renders_andAPressAtACardsPixelReachesThatCard) {
    WindowsMenager::CloseActiveWindow();
    General::InitGame(2);
    Settle();
    Frames(1);
    // Drawn pixels: the felt is green, a face-up card is paper white.
    PlayingCard* top = General::Board()[4];
    const platform::Vector2 at = backend->ScreenPointOf(top->CardPosition());
    // Inside the card's left margin, clear of pips and corners (100 pixels a table unit).
    const Uint32 card = Pixel(static_cast<int>(at.x) - 44, 720 - static_cast<int>(at.y));
    const Uint32 felt = Pixel(640, 650);
    EXPECT_GT((card >> 16) & 0xFF, 230u);
    EXPECT_GT((card >> 8) & 0xFF, 230u);
    EXPECT_GT((felt >> 8) & 0xFF, (felt >> 16) & 0xFF);  // more green than red
    // The see-through part of a label's box shows the felt, not black.
    const platform::Vector2 besideLabel = backend->ScreenPointOf({-3.75f, 3.3f, 0});
    const Uint32 behind =
        Pixel(static_cast<int>(besideLabel.x), 720 - static_cast<int>(besideLabel.y));
    EXPECT_GT((behind >> 8) & 0xFF, 60u);
    EXPECT_GT((behind >> 8) & 0xFF, (behind >> 16) & 0xFF);
    // The press goes through the same hit test as the headless runtime's.
    Mouse(SDL_MOUSEBUTTONDOWN, top->CardPosition());
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, top->CardPosition());
    Frames(1);
    EXPECT_EQ(General::ChosenCard(), top);
}

TEST_F(SdlBackendTest, resizingTheWindow_refitsTheViewport) {
    EXPECT_EQ(ResizeScreen::Width(), 1280);
    EXPECT_EQ(ResizeScreen::Height(), 720);
    SDL_SetWindowSize(backend->window(), 1000, 1000);
    Frames(3);
    EXPECT_EQ(platform::Runtime::Get().screenWidth(), 1000);
    EXPECT_EQ(ResizeScreen::Width(), 1000);
    EXPECT_EQ(ResizeScreen::Height(), 563);
}

namespace {
long PeakOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto s =
            static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (bytes[i + 1] << 8));
        peak = std::max(peak, std::labs(s));
    }
    return peak;
}
}  // namespace

TEST_F(SdlBackendTest, soundOff_isSilentInTheAudioOutput_soundOnIsNot) {
    AudioMenager::VolumeOFF();
    AudioMenager::WinGame();
    SDL_Delay(400);
    EXPECT_EQ(PeakOf(audioFile), 0);
    AudioMenager::VolumeON();
    AudioMenager::WinGame();
    SDL_Delay(400);
    EXPECT_GT(PeakOf(audioFile), 5000);
}

// The keys of the deal entry and the demo come through SDL's key events; the window shows the
// title with the deal number.
TEST_F(SdlBackendTest, dealEntryKeys_andTheTitleWithTheDealNumber) {
    auto key = [&](SDL_Keycode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = code;
            SDL_PushEvent(&e);
        }
        Frames(1);
    };
    WindowsMenager::OpenSelectGameWindow();
    Settle();
    Frames(2);
    for (SDL_Keycode code : {SDLK_4, SDLK_2, SDLK_BACKSPACE, SDLK_KP_7, SDLK_RETURN}) key(code);
    Settle();
    Frames(1);
    EXPECT_EQ(General::ChosenGame(), 2);  // Return: the variant played last, two suits at first
    EXPECT_STREQ(SDL_GetWindowTitle(backend->window()), "Spider Patience — deal 47, two suits");
}

class KeptWindowTest : public OffscreenWindowTest {};

// A kept size or place the screen cannot hold (a larger screen before, a file edited by hand)
// still opens a window: no larger than the display and on it.
TEST_F(KeptWindowTest, aKeptSizeOrPlaceBeyondTheScreen_isFittedToIt) {
    struct Case {
        int width, height, x, y;
    };
    const Case cases[] = {
        {20000, 20000, 0, 0},     {16385, 600, 100, 100}, {1000000, 1000000, -70000, 90000},
        {3000, 2000, 5000, 5000}, {800, 600, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        backend.reset();
        testing_support::ResetProcessState();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = std::make_unique<platform::sdl::SdlBackend>();
        platform::sdl::WindowOptions options;
        options.placed = true;
        options.width = c.width;
        options.height = c.height;
        options.x = c.x;
        options.y = c.y;
        std::string error;
        ASSERT_TRUE(backend->Open(options, error)) << error;
        SDL_Rect screen{};
        ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
        int w = 0, h = 0;
        SDL_GetWindowSize(backend->window(), &w, &h);
        EXPECT_LE(w, screen.w);
        EXPECT_LE(h, screen.h);
        const platform::sdl::WindowPlace place = backend->windowPlace();
        EXPECT_LE(place.width, screen.w);
        EXPECT_LE(place.height, screen.h);
        if (c.width <= screen.w && c.height <= screen.h) {
            EXPECT_EQ(w, c.width);  // a size that fits is kept as it was
            EXPECT_EQ(h, c.height);
        }
    }
}
