// SPDX-License-Identifier: GPL-3.0-or-later
// Changed-rectangle drawing against whole redraws: the same frames drawn both ways into two
// surfaces must give the same pixels, at every frame of a deal, a drag, a window and the clock.
#include "platform/sdl/scene_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/scene/table_scene.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "sdl/offscreen_window.h"
#include "testing/state_reset.h"
#include "ui/audio_menager.h"
#include "ui/windows_menager.h"

namespace {

// A scene renderer of its own drawing into a surface of the window's size.
struct Target {
    explicit Target(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        scene = std::make_unique<platform::sdl::SceneRenderer>(renderer);
    }
    ~Target() {
        scene.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Uint32 At(int x, int y) const {
        return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFFu;
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<platform::sdl::SceneRenderer> scene;
};

}  // namespace

class SceneRendererTest : public OffscreenWindowTest {
  protected:
    void SetUp() override {
        OpenTable(960, 540);
        tracked = std::make_unique<Target>(960, 540);
        whole = std::make_unique<Target>(960, 540);
        whole->scene->SetCheapSprites(false);
    }
    void TearDown() override {
        tracked.reset();
        whole.reset();
        OffscreenWindowTest::TearDown();
    }
    // Steps n frames; after each, the changed rectangles drawn over the last frame must give
    // the pixels of a whole plain redraw. Returns the pixels the changed drawing drew.
    long Frames(int n, float dt = 1.f / 60) {
        long drawn = 0;
        for (int i = 0; i < n; ++i) {
            backend->ScriptedFrame(dt);
            const platform::Runtime& rt = platform::Runtime::Get();
            for (const SDL_Rect& r : tracked->scene->DrawChanges(rt))
                drawn += static_cast<long>(r.w) * r.h;
            whole->scene->Draw(rt);
            ++frame;
            for (int y = 0; y < 540; ++y)
                for (int x = 0; x < 960; ++x)
                    if (tracked->At(x, y) != whole->At(x, y)) {
                        ADD_FAILURE()
                            << "frame " << frame << " differs at " << x << "," << y << ": "
                            << std::hex << tracked->At(x, y) << " against " << whole->At(x, y);
                        return drawn;
                    }
        }
        return drawn;
    }
    void Mouse(Uint32 type, const platform::Vector3& table) {
        const platform::Vector2 screen = backend->ScreenPointOf(table);
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = e.motion.x = static_cast<Sint32>(screen.x);
        e.button.y = e.motion.y =
            static_cast<Sint32>(platform::Runtime::Get().screenHeight() - screen.y);
        if (type == SDL_MOUSEMOTION) e.motion.state = SDL_BUTTON_LMASK;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Target> tracked, whole;
    int frame = 0;
};

TEST_F(SceneRendererTest, changedRectangles_matchWholeRedraws_throughDealDragWindowsAndClock) {
    Frames(3);  // the start window over the table
    // Its panel is kept as its rims and a strip of its inside, not as a picture of its size.
    EXPECT_LE(tracked->scene->largestTexturePixels(), 256L * 256);
    WindowsMenager::CloseActiveWindow();
    General::InitGame(4);
    const long full = 960L * 540;
    long dealDrawn = 0;
    for (int i = 0; i < 200 && platform::Runtime::Get().animations().Count() > 0; ++i)
        dealDrawn += Frames(1);
    Frames(2);
    // A drag of a column's top card across the table, then its drop back.
    PlayingCard* top = General::Board()[3];
    const platform::Vector3 from = top->CardPosition();
    Mouse(SDL_MOUSEBUTTONDOWN, from);
    Frames(1);
    long dragDrawn = 0;
    const size_t reusedBeforeDrag = tracked->scene->itemsReused();
    for (int step = 1; step <= 12; ++step) {
        Mouse(SDL_MOUSEMOTION, {from.x + 0.4f * static_cast<float>(step),
                                from.y - 0.1f * static_cast<float>(step), 0});
        dragDrawn += Frames(1);
    }
    // Each step of the drag cuts again only the items about the card: of the 104 cards
    // and the table's buttons, most keep the pieces they had.
    EXPECT_GT(tracked->scene->itemsReused() - reusedBeforeDrag, 12u * 60);
    Mouse(SDL_MOUSEBUTTONUP, {from.x + 4.8f, from.y - 1.2f, 0});
    for (int i = 0; i < 120 && platform::Runtime::Get().animations().Count() > 0; ++i) Frames(1);
    // The table is kept as tiles, none of them near the window's size.
    EXPECT_LE(tracked->scene->largestTexturePixels(), 256L * 256);
    // A stock deal, the clock's seconds, a window shown and closed.
    AddCards::MoveAdditionalCards();
    for (int i = 0; i < 200 && platform::Runtime::Get().animations().Count() > 0; ++i) Frames(1);
    const size_t textOnlyBefore = tracked->scene->textOnlyDrawings();
    long clockDrawn = Frames(1, 1.f);  // may make the label's picture; the next ones reuse it
    for (int second = 0; second < 3; ++second) {
        const size_t texturesBefore = tracked->scene->texturesMade();
        const size_t textOnly = tracked->scene->textOnlyDrawings();
        clockDrawn += Frames(1, 1.f);
        // A second that only the clock's label changed draws it into the texture it has (the
        // solver's status, answering meanwhile, may change more).
        if (tracked->scene->textOnlyDrawings() > textOnly) {
            EXPECT_EQ(tracked->scene->texturesMade(), texturesBefore) << "second " << second;
        }
    }
    // The clock's seconds redraw its label alone, without building the display list again.
    EXPECT_GE(tracked->scene->textOnlyDrawings(), textOnlyBefore + 2);
    // A counter that goes back to a text it showed a move ago (an undo) copies the picture it
    // had instead of laying the text out again.
    auto setMoves = [&](const char* text) {
        platform::GameObject* label = platform::Runtime::Get().scene().Find("MovesLabel");
        ASSERT_NE(label, nullptr);
        label->GetComponent<platform::TextLabel>()->text = text;
        platform::Runtime::Get().scene().MarkTextChanged(*label);
    };
    setMoves("41 moves");
    Frames(1, 0);
    setMoves("42 moves");
    Frames(1, 0);
    const size_t beforeUndo = tracked->scene->texturesMade();
    setMoves("41 moves");
    Frames(1, 0);
    EXPECT_EQ(tracked->scene->texturesMade(), beforeUndo);
    WindowsMenager::OpenPauseWindow();
    for (int i = 0; i < 120 && platform::Runtime::Get().animations().Count() > 0; ++i) Frames(1);
    WindowsMenager::CloseActiveWindow();
    for (int i = 0; i < 120 && platform::Runtime::Get().animations().Count() > 0; ++i) Frames(1);
    Frames(2);
    // And only a small part of the window was drawn again while cards moved.
    EXPECT_GT(dealDrawn, 0);
    EXPECT_LT(dragDrawn, full * 12 / 4);
    EXPECT_GT(clockDrawn, 0);
    EXPECT_LT(clockDrawn, full * 4 / 50);  // the clock label, once a second
}

TEST_F(SceneRendererTest, anUnchangedScene_drawsNothing_andInvalidateDrawsItAll) {
    Frames(2);
    const platform::Runtime& rt = platform::Runtime::Get();
    EXPECT_TRUE(tracked->scene->DrawChanges(rt).empty());
    tracked->scene->Invalidate();
    const auto& rects = tracked->scene->DrawChanges(rt);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].w, 960);
    EXPECT_EQ(rects[0].h, 540);
}

TEST(SdlAudioOutputTest, theDeviceOpensForAnAudibleSound_andClosesAfterSilence) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    {
        platform::sdl::SdlAudioOutput audio;
        EXPECT_FALSE(audio.open());
        const int clip = audio.LoadClip("click");
        ASSERT_GE(clip, 0);
        EXPECT_EQ(audio.LoadClip("no such clip"), -1);
        audio.Play(0, clip, 0.f, false);  // sound off: nothing to hear, nothing opened
        EXPECT_FALSE(audio.open());
        audio.Play(0, clip, 1.f, false);
        if (audio.open()) {  // where the machine has no audio at all the output stays silent
            EXPECT_GT(audio.closeAt(), SDL_GetTicks64());
            audio.CloseIfSilent(SDL_GetTicks64());
            EXPECT_TRUE(audio.open());  // still within its sound and the silence after it
            audio.Stop(0);
            audio.CloseIfSilent(audio.closeAt());
            EXPECT_FALSE(audio.open());
            audio.Play(0, clip, 1.f, false);  // and it opens again for the next sound
            EXPECT_TRUE(audio.open());
        }
    }
    SDL_Quit();
}
