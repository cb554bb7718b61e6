// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of every window reads against what is drawn behind it: the contrast of its colour
// with the rendered pixels under its letters is at least 4.5 (the accessibility guidelines'
// level for text), on each of the three tables, the results of a won game with and without
// records included. Measured on the real renderer's pixels, offscreen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/controller/general.h"
#include "game/scene/table_scene.h"
#include "layout/table_looks.h"
#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "scoring/statistics.h"
#include "sdl/offscreen_window.h"
#include "support/contrast.h"
#include "testing/state_reset.h"
#include "ui/history_window.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace {

// The size of the opened window and the row length of every captured picture. Picture::At and the
// read-back both count on these being the same, so change them together.
constexpr int Width = 1280, Height = 720;

// One captured frame, row by row from the top, one 32-bit pixel per element. At does no bounds
// check: callers keep x within 0 to Width - 1 and y within 0 to Height - 1.
struct Picture {
    std::vector<Uint32> pixels;
    Uint32 At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * Width + static_cast<size_t>(x)];
    }
};

// Splits an ARGB8888 pixel into channels from 0 to 1 and drops its alpha: 0xFFFF8000 gives 1.0,
// about 0.5 and 0. The shifts must match the format Capture asks for.
contrast::Rgb Rgb(Uint32 p) {
    return {((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0};
}

// Walks from the object up through its parents. The nearest button decides, even if another one
// lies further up; with no button on the way the text counts as in use.
bool Inactive(const platform::GameObject* o) {
    for (; o; o = o->parent())
        if (const auto* b = o->GetComponent<platform::Button>()) return !b->interactable;
    return false;
}

}  // namespace

class WindowContrastTest : public OffscreenWindowTest {
  protected:
    void SetUp() override { OpenTable(Width, Height); }
    // Renders one frame first, so that changes made to the scene since the last one are in the
    // picture.
    Picture Capture() {
        Frames(1);
        Picture picture;
        picture.pixels.resize(static_cast<size_t>(Width) * Height);
        // The same pixel read through the backend, to catch a read-back whose row order, pitch or
        // channel order does not match what At expects.
        const Uint32 probe = backend->PixelAt(Width / 2, Height / 2);
        SDL_RenderReadPixels(backend->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                             picture.pixels.data(), Width * 4);
        EXPECT_EQ(picture.At(Width / 2, Height / 2), probe)
            << "the whole picture reads as the single pixel";
        return picture;
    }

    // The lowest contrast (its 10th percentile, so that a stray anti-aliased pixel of a frame
    // does not decide) of each text among the objects, against the same frame drawn without
    // any text. Texts of buttons out of use are left out, as the guidelines leave them out.
    void ExpectReadable(const std::vector<platform::GameObject*>& objects,
                        const std::string& where) {
        // The colour is kept as a copy because the label's own alpha is set to 0 for the second
        // capture. Both the restoring and the measuring use this copy.
        struct Text {
            platform::TextLabel* label;
            std::string text;
            platform::Color color;
        };
        std::vector<Text> texts;
        for (platform::GameObject* o : objects)
            if (auto* t = o->GetComponent<platform::TextLabel>();
                t && !t->text.empty() && !Inactive(o))
                texts.push_back({t, t->text, t->color});
        // A failed ASSERT in this helper leaves only the helper: the test goes on to the next
        // window.
        ASSERT_FALSE(texts.empty()) << where;
        const Picture with = Capture();
        // Drawn see-through rather than emptied: the clock writes its text every frame.
        for (Text& t : texts) t.label->color.a = 0;
        platform::Runtime::Get().scene().MarkChanged();
        const Picture without = Capture();
        // Put back before any assertion below can return early; otherwise the texts would stay
        // invisible in later checks.
        for (Text& t : texts) t.label->color = t.color;
        platform::Runtime::Get().scene().MarkChanged();

        const platform::Camera* camera = platform::Runtime::Get().MainCamera();
        for (const Text& t : texts) {
            const platform::GameObject* o = t.label->gameObject();
            const platform::Vector3 at = o->position(), scale = o->lossyScale();
            // Half the box's size in world units, as the position is taken as its centre: a width
            // of 4 at scale 0.5 reaches 1 to each side.
            const float hw = t.label->size.x * scale.x / 2, hh = t.label->size.y * scale.y / 2;
            // The top left corner of the box, and below it the bottom right one.
            const platform::Vector2 a = camera->WorldToScreenPoint({at.x - hw, at.y + hh, at.z});
            const platform::Vector2 b = camera->WorldToScreenPoint({at.x + hw, at.y - hh, at.z});
            const int x0 = std::max(0, static_cast<int>(a.x)),
                      x1 = std::min(Width, static_cast<int>(b.x) + 1);
            // Screen points count y upwards and picture rows downwards, hence the subtraction.
            // With a.y = 700 and b.y = 650, y0 is 20 and y1 is 71, so rows 20 to 70 are read. The
            // clamping keeps At within the picture; a box wholly outside it gives no pixels and
            // fails the count below.
            const int y0 = std::max(0, Height - static_cast<int>(a.y)),
                      y1 = std::min(Height, Height - static_cast<int>(b.y) + 1);
            const platform::Color c = t.color;
            std::vector<double> ratios;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const contrast::Rgb bg = Rgb(without.At(x, y)), drawn = Rgb(with.At(x, y));
                    // The text's colour as it lands on this background (its alpha included).
                    const contrast::Rgb ink{c.a * c.r + (1 - c.a) * bg.r,
                                            c.a * c.g + (1 - c.a) * bg.g,
                                            c.a * c.b + (1 - c.a) * bg.b};
                    // Keeps pixels fully covered by a letter; the blended ones along its edges
                    // mostly fall outside this tolerance.
                    const bool isInk = std::abs(drawn.r - ink.r) < 0.1 &&
                                       std::abs(drawn.g - ink.g) < 0.1 &&
                                       std::abs(drawn.b - ink.b) < 0.1;
                    // Without this, a background close to the ink would pass for letters.
                    // Differences of 0.05 in each channel add up to 0.15 and do not count, so text
                    // that all but vanishes into its background fails by having too few pixels
                    // rather than by its ratio.
                    const bool changed = std::abs(drawn.r - bg.r) + std::abs(drawn.g - bg.g) +
                                             std::abs(drawn.b - bg.b) >
                                         0.2;
                    if (isInk && changed) ratios.push_back(contrast::Ratio(ink, bg));
                }
            }
            ASSERT_GE(ratios.size(), 10u) << where << ": the letters of \"" << t.text << "\" ("
                                          << o->name() << ") were not found";
            std::sort(ratios.begin(), ratios.end());
            // Sorted ascending, so 250 ratios give the one at index 25. The count asserted above
            // keeps the index valid.
            const double low = ratios[ratios.size() / 10];
            EXPECT_GE(low, 4.5) << where << ": \"" << t.text << "\" (" << o->name()
                                << ") has a contrast of " << low;
        }
    }
};

TEST_F(WindowContrastTest, everyTextOfEveryWindow_onEveryTable) {
    struct Shown {
        const char* name;
        std::function<platform::GameObject*()> open;
    };
    // Turns a plain opening function into one that also returns the window it made active. Pop-ups
    // and the settings are reached through other accessors and have their own lambdas below.
    auto window = [](void (*open)()) {
        return [open] {
            open();
            return WindowsMenager::_ActiveWindow().get();
        };
    };
    // The three record flags are set before opening, so the window is built with all of them on or
    // all off.
    auto won = [](bool records) {
        return [records] {
            Statistics::NewHighScorePoint() = Statistics::NewHighScoreTime() =
                Statistics::NewHighScoreMove() = records;
            WindowsMenager::OpenWinGameWindow();
            return WindowsMenager::_ActiveWindow().get();
        };
    };
    // The order matters: the windows are opened one after another on the same table, and the
    // entries after the pop-ups close them first.
    const Shown windows[] = {
        {"StartWindow",
         [] {
             WindowsMenager::CloseActiveWindow();
             WindowsMenager::OpenStartWindow();
             return WindowsMenager::_ActiveWindow().get();
         }},
        {"SelectGame", window(WindowsMenager::OpenSelectGameWindow)},
        {"AreYouSureNewGame", window(WindowsMenager::OpenAreYouSureNewGame)},
        {"AreYouSureNewGameFromGameOver",
         window(WindowsMenager::OpenAreYouSureNewGameFromGameOver)},
        {"SureForRestartFromPause", window(WindowsMenager::OpenSureForRestartFromPause)},
        {"AreYouSureDailyDeal", window(WindowsMenager::OpenAreYouSureDailyDeal)},
        {"Pause", window(WindowsMenager::OpenPauseWindow)},
        {"GameOver", window(WindowsMenager::OpenGameOverWindow)},
        {"WinGame with records", won(true)},
        {"WinGame without records", won(false)},
        {"AreYouSureRestartAllStatistics",
         [] {
             WindowsMenager::PopUpResetStatistics();
             return WindowsMenager::_ActivePopUp().get();
         }},
        {"SureForBackToWinnable",
         [] {
             WindowsMenager::PopUpSureForBackToWinnable(12);
             return WindowsMenager::_ActivePopUp().get();
         }},
        {"History",
         [] {
             WindowsMenager::CloseActivePopUp();
             HistoryWindow::Open();
             return WindowsMenager::_ActiveWindow().get();
         }},
        {"Settings",
         [] {
             WindowsMenager::CloseActivePopUp();
             WindowsMenager::OpenSettingsWindow();
             return Settings::_SettingsWindowObject().get();
         }},
    };
    for (const char* board : {"BoardGreen", "BoardBlue", "BoardViolet"}) {
        // The settings are the last entry of the list, so they are still open from the previous
        // board.
        Settings::CloseWindow();
        Settings::ChangeBackgroudTo(board);
        for (const Shown& shown : windows) {
            platform::GameObject* root = shown.open();
            Frames(2);
            // Here, in the test's own body, a failed ASSERT ends the whole test, remaining boards
            // included.
            ASSERT_NE(root, nullptr) << shown.name;
            ASSERT_GT(root->position().z, -10) << shown.name << " is shown";
            ExpectReadable(root->Hierarchy(), std::string(board) + " " + shown.name);
        }
        // The table itself in play: its counters on the felt and its buttons.
        Settings::CloseWindow();
        WindowsMenager::CloseActiveWindow();
        General::InitGame(2);
        // Waits for the deal to come to rest: a card moving between the two captures would change
        // pixels that are not text. The limit of 600 frames keeps an endless animation from
        // hanging the test.
        for (int i = 0; i < 600 && platform::Runtime::Get().animations().Count() > 0; ++i)
            Frames(1);
        std::vector<platform::GameObject*> table;
        for (const char* name :
             {"ScoreLabel", "MovesLabel", "TimeLabel", "PauseButton", "UndoButton", "HintButton"})
            table.push_back(platform::Runtime::Get().scene().Find(name));
        // Of the named objects, those without a label of their own or under a button out of use
        // are skipped; at least one must remain.
        ExpectReadable(table, std::string(board) + " table");
    }
}
