// SPDX-License-Identifier: GPL-3.0-or-later
// What the table shows around the game: the veil under windows, the banner strip clear of the
// table's controls at every window size, the places of the completed suits, the buttons in the
// table's shade, the four-colour faces and the settings window's joined controls.
#include "layout/table_looks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/banner_strip.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "history/history.h"
#include "platform/camera.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "save/data_file.h"
#include "save/preferences.h"
#include "support/game_fixture.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace {

platform::Scene& Scene() {
    return platform::Runtime::Get().scene();
}

// A rectangle in window pixels, y growing upwards, with x0 <= x1 and y0 <= y1. The text names the
// object in a failure message.
struct PixelRect {
    float x0, y0, x1, y1;
    std::string what;
};

// Takes the position as the centre, scales the size by the object's whole chain of parents and
// sends two opposite corners through the main camera. The result therefore follows the camera's
// current viewport and holds only until the next change of window size.
PixelRect RectOf(const platform::GameObject& o, platform::Vector2 size, const std::string& what) {
    const platform::Camera* camera = platform::Runtime::Get().MainCamera();
    const platform::Vector3 at = o.position(), scale = o.lossyScale();
    const float hw = size.x * scale.x / 2, hh = size.y * scale.y / 2;
    const platform::Vector2 a = camera->WorldToScreenPoint({at.x - hw, at.y - hh, at.z});
    const platform::Vector2 b = camera->WorldToScreenPoint({at.x + hw, at.y + hh, at.z});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), what};
}

// The drawn rectangles of everything on the table a banner must not cover: buttons, labels,
// cards (the stock and the removed suits included), placeholders and the suits' places.
std::vector<PixelRect> TableControls() {
    std::vector<PixelRect> rects;
    for (const platform::GameObject* o : Scene().Objects()) {
        // The strip would overlap itself, and the veil is meant to cover the table, so neither
        // counts as a control.
        if (!o->activeInHierarchy() || o->position().z <= -10 || o->name() == "BannerStrip" ||
            o->name() == "Veil")
            continue;
        // The three checks are independent: a button with a picture and a caption gives two
        // rectangles, since its text may reach beyond its picture.
        if (const auto* image = o->GetComponent<platform::Image>(); image && image->enabled)
            rects.push_back(RectOf(*o, image->size, o->name()));
        if (const auto* label = o->GetComponent<platform::TextLabel>();
            label && !label->text.empty())
            rects.push_back(RectOf(*o, label->size, o->name() + " \"" + label->text + "\""));
        if (const auto* sprite = o->GetComponent<platform::SpriteRenderer>();
            sprite && sprite->enabled && sprite->size.x < 12)  // not the table itself
            rects.push_back(RectOf(*o, sprite->size, o->name() + " " + sprite->sprite));
    }
    return rects;
}

// Edges may cross by up to half a pixel, which absorbs rounding. With a ending at 100.4 and b
// starting at 100, 100 < 99.9 is false, so they only touch.
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 - 0.5f && b.x0 < a.x1 - 0.5f && a.y0 < b.y1 - 0.5f && b.y0 < a.y1 - 0.5f;
}

}  // namespace

class TableLooksTest : public GameTest {};

TEST_F(TableLooksTest, veil_liesUnderEveryShownWindow_andGoesWithIt) {
    // The veil may not exist yet, hence the pointer check first. veilZ has no such check and may
    // be called only once the veil is known to be there.
    auto veilShown = [] { return TableLooks::Veil() && TableLooks::Veil()->activeInHierarchy(); };
    auto veilZ = [] { return TableLooks::Veil()->position().z; };
    backend->Steps(2);
    ASSERT_TRUE(veilShown()) << "the start window";
    // A smaller z is nearer to the player. The veil lies a fixed offset behind the window, and the
    // next check keeps it in front of the banner strip.
    EXPECT_FLOAT_EQ(veilZ(), WindowsMenager::VisiblePosition.z + TableLooks::VeilBelowWindow);
    EXPECT_LT(veilZ(), BannerStrip::Depth);  // over the banner strip too

    NewGame(2);
    backend->Steps(2);
    EXPECT_FALSE(veilShown()) << "a game in play";

    ASSERT_TRUE(backend->ClickButton("PauseButton"));
    backend->Settle();
    backend->Steps(2);
    EXPECT_TRUE(veilShown()) << "the pause window";
    ASSERT_TRUE(backend->ClickButton("ContinueButton"));
    backend->Steps(2);
    EXPECT_FALSE(veilShown()) << "after the pause window";

    // Leaves the game for the start window, which has the settings button.
    backend->ReleaseKey(platform::Key::Escape);
    backend->Settle();
    ASSERT_TRUE(backend->ClickButton("SettingsButton"));
    backend->Steps(2);
    ASSERT_TRUE(Settings::OpenedWindow());
    EXPECT_TRUE(veilShown()) << "the settings window";
    // The veil has to fit between two depths: behind the settings window, yet in front of the
    // table's own buttons and labels.
    EXPECT_GT(veilZ(), Settings::_SettingsWindowObject()->position().z);  // behind it
    EXPECT_LT(veilZ(), -0.6f);  // over the table's buttons and labels
    // One window closes and another takes its place, so the veil must stay although the window it
    // was shown for is gone.
    ASSERT_TRUE(backend->ClickButton("MenuInSettingsButton"));
    backend->Steps(2);
    EXPECT_TRUE(veilShown()) << "back on the start window";
}

// From the smallest window up, 4:3 to 21:9, at phone and desktop densities: the strip is 45 %
// by 15 % of the fitted viewport at its top centre and covers nothing of the table.
TEST_F(TableLooksTest, bannerStrip_neverOverlapsTheTable_atAnyWindowSize) {
    struct Size {
        int width, height;
        float dpi;
    };
    // The call returns a reference, so this assignment switches the drawing on.
    BannerStrip::DrawPlaceholder() = true;  // the place is measured on its placeholder
    const Size sizes[] = {{640, 360, 96},    {640, 480, 96},   {800, 600, 160},   {1024, 768, 96},
                          {1280, 720, 96},   {1366, 768, 96},  {1280, 1024, 96},  {1920, 1080, 480},
                          {1920, 1200, 96},  {2560, 1080, 96}, {2560, 1440, 220}, {3440, 1440, 110},
                          {3840, 2160, 160}, {720, 540, 320},  {1680, 720, 96}};
    NewGame(4);
    General::ShowBanner();  // as the variant buttons do
    // Two suits removed, so that their places count too.
    for (int n = 0; n < 2; ++n) {
        ArrangeTable({"KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "AS"}, 4,
                     {"KH QH JH 10H 9H 8H 7H 6H 5H 4H"});
        // ArrangeTable lays a new table in each pass, so the number of suits already completed is
        // set by hand. It decides which place the next suit takes: place 0 in the first pass,
        // place 1 in the second.
        PlayingCard::GatherCounter() = n;
        ASSERT_TRUE(CardAt(1)->TryMove(CardAt(0)));
        backend->Settle();
    }
    for (const Size& s : sizes) {
        platform::Runtime::Get().SetScreen(s.width, s.height, s.dpi);
        // The new size takes effect in the steps: the camera is fitted again and the strip follows
        // it. Measuring before them would use the old viewport.
        backend->Steps(2);
        const platform::GameObject* strip = BannerStrip::Strip();
        ASSERT_TRUE(strip && strip->activeInHierarchy())
            << s.width << "x" << s.height << " banner " << (General::Banner() != nullptr);
        const PixelRect banner = RectOf(*strip, BannerStrip::Size(), "banner");
        const platform::Camera* camera = platform::Runtime::Get().MainCamera();
        // The size of the fitted viewport, not of the window. In a 640 x 480 window it is 640 x
        // 360, so the strip measures 288 x 54.
        const float viewW = static_cast<float>(camera->pixelWidth()),
                    viewH = static_cast<float>(camera->pixelHeight());
        EXPECT_NEAR(banner.x1 - banner.x0, 0.45f * viewW, 1.5f) << s.width << "x" << s.height;
        EXPECT_NEAR(banner.y1 - banner.y0, 0.15f * viewH, 1.5f) << s.width << "x" << s.height;
        // The bars on both sides are equally wide, so the viewport's centre is also the window's.
        EXPECT_NEAR((banner.x0 + banner.x1) / 2, s.width / 2.f, 1.5f);
        // For 640 x 480 the viewport starts 60 pixels up and is 360 high, which puts the strip's
        // upper edge at 420, under the black bar.
        EXPECT_NEAR(banner.y1, camera->rect.y * s.height + viewH, 1.5f) << "at the viewport's top";
        // Collected anew for each size, because the pixel rectangles change with the camera.
        for (const PixelRect& r : TableControls())
            EXPECT_FALSE(Overlap(banner, r))
                << s.width << "x" << s.height << ": the banner covers " << r.what;
    }
}

TEST_F(TableLooksTest, completedSuits_eachFillsOnePlace_unshaded_andComeBackWhole) {
    // Eight places inside the table's top right, right of the stock, each showing its left part.
    for (int n = 0; n < TableLooks::SuitPlaces; ++n) {
        const platform::Vector3 p = TableLooks::SuitPlace(n, 0);
        // A card in its place is taken as 0.5 wide and 0.7 high, so half of each is added to or
        // taken from its centre.
        EXPECT_GE(p.x - 0.25f, 4.7f) << n;  // the stock's right edge
        EXPECT_LE(p.x + 0.25f, 6.4f) << n;
        EXPECT_GE(p.y - 0.35f, 1.0f + 0.7f) << n;  // above the columns
        EXPECT_LE(p.y + 0.35f, 3.6f) << n;
        // The places come in rows of four. The first of a row has no neighbour on its left; the
        // others must leave at least 0.35 of that neighbour's 0.5 width in view.
        if (n % 4) {
            EXPECT_GE(p.x - TableLooks::SuitPlace(n - 1, 0).x, 0.35f) << n;
        }
    }
    for (int n = 0; n < TableLooks::SuitPlaces; ++n) {
        ArrangeTable({"#9D KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "AS"});
        // Pretends that n suits are already gone, so each of the places is filled once without
        // playing a whole game.
        PlayingCard::GatherCounter() = n;
        ASSERT_TRUE(CardAt(1)->TryMove(CardAt(0)));
        backend->Settle();
        backend->Steps(2);
        for (PlayingCard* card : General::Cards()) {
            // The 9D and other cards still in play have no pile and keep their usual size and
            // colour.
            if (!card->IsGather) continue;
            EXPECT_EQ(TableLooks::PileOf(*card), n);
            // Only x and y come from the place. The depth stays the card's own, which keeps the
            // cards of a pile in order.
            EXPECT_EQ(card->ActiveObject->position(),
                      TableLooks::SuitPlace(n, card->CardPosition().z))
                << n;
            EXPECT_FLOAT_EQ(card->ActiveObject->localScale().x, TableLooks::PlaceScale);
            const platform::Color tint =
                card->ActiveObject->GetComponent<platform::SpriteRenderer>()->color;
            // Each channel reaches 1 at most, so a sum of 3 means plain white. The shadow flag is
            // still set, so the usual 0.7 tint must be left out for these cards.
            EXPECT_EQ(tint.r + tint.g + tint.b, 3.f) << "a completed King is not greyed";
            EXPECT_TRUE(card->shadow()) << "still out of play";
        }
    }
    // The undo brings the last suit back at full size.
    History::Back();
    backend->Settle();
    backend->Steps(2);
    EXPECT_EQ(ColumnText(0), "#9D KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S");
    EXPECT_EQ(ColumnText(1), "AS");
    EXPECT_FLOAT_EQ(CardAt(1)->ActiveObject->localScale().x, 1.f);
    // The twelve cards from 2S up to KS; the ace is checked on its own, as it returns to the other
    // column.
    for (int fromTop = 0; fromTop < 12; ++fromTop)
        EXPECT_FLOAT_EQ(CardAt(0, fromTop)->ActiveObject->localScale().x, 1.f) << fromTop;
}

TEST_F(TableLooksTest, buttons_takeTheShadeOfTheChosenTable) {
    for (const char* board : {"BoardBlue", "BoardViolet", "BoardGreen"}) {
        Settings::ChangeBackgroudTo(board);
        backend->Steps(1);
        for (const char* name : {"PauseButton", "NewGameButton", "ResetStatisticsButton"}) {
            const platform::GameObject* o = Scene().Find(name);
            ASSERT_NE(o, nullptr) << name;
            // The sprite's name carries the board's, for example button:BoardBlue, so a change of
            // table is a change of picture.
            EXPECT_EQ(o->GetComponent<platform::Image>()->sprite, std::string("button:") + board)
                << name;
        }
    }
}

TEST_F(TableLooksTest, fourColourSuits_aToggleInSettings_keptInPreferences_facesFollow) {
    NewGame(4);
    backend->ReleaseKey(platform::Key::Escape);
    backend->Settle();
    ASSERT_TRUE(backend->ClickButton("SettingsButton"));
    backend->Steps(1);
    std::string settingsBefore, error;
    // Files are written in the background. Reading sooner could catch older settings and make the
    // comparison at the end fail for no reason.
    data_file::WaitUntilWritten();
    platform::Files::ReadAllText(Settings::SettingsPath(), settingsBefore, error);
    // Gathers the pictures of the face-up cards only; a face-down card shows its back, which has
    // no suit to colour.
    auto faceSprites = [] {
        std::vector<std::string> sprites;
        for (PlayingCard* card : General::Cards())
            if (card->Value() >= 1 && card->Visible())
                sprites.push_back(
                    card->ActiveObject->GetComponent<platform::SpriteRenderer>()->sprite);
        return sprites;
    };
    auto check = [] {
        return Scene().Find("FourColourSuitsCheck")->GetComponent<platform::Image>()->sprite;
    };
    EXPECT_FALSE(Preferences::FourColourSuits());
    EXPECT_EQ(check(), "toggle:off");
    // Two presses, on and then off, so the way back is tested as well.
    for (const bool expected : {true, false}) {
        ASSERT_TRUE(backend->ClickButton("FourColourSuitsToggle"));
        backend->Steps(1);
        EXPECT_EQ(Preferences::FourColourSuits(), expected);
        EXPECT_EQ(check(), expected ? "toggle:on" : "toggle:off");
        const std::vector<std::string> sprites = faceSprites();
        // With no face-up card the loop below would pass without checking anything.
        ASSERT_FALSE(sprites.empty());
        // The length is tested first because size() - 3 on a shorter name would wrap round to a
        // huge position, and compare would throw.
        for (const std::string& sprite : sprites)
            EXPECT_EQ(sprite.size() > 3 && sprite.compare(sprite.size() - 3, 3, ":4c") == 0,
                      expected)
                << sprite;
        // Kept in the preferences, read again at the next start; settings.xml untouched.
        Preferences::FourColourSuits() = !expected;
        data_file::WaitUntilWritten();  // the writer thread may still hold the newest bytes
        // The value in memory was just set to the opposite, so only what the toggle wrote to disk
        // can bring the expected one back.
        Preferences::Load();
        EXPECT_EQ(Preferences::FourColourSuits(), expected);
        std::string settingsNow;
        platform::Files::ReadAllText(Settings::SettingsPath(), settingsNow, error);
        // The choice belongs to the preferences alone, so the settings file has to stay the same
        // to the last byte.
        EXPECT_EQ(settingsNow, settingsBefore);
    }
}

TEST_F(TableLooksTest, soundWordAndButton_areOneControl) {
    ASSERT_TRUE(backend->ClickButton("SettingsButton"));
    backend->Steps(1);
    const bool before = Settings::Volume();
    // The word, the space between, and the icon: each press switches the sound once.
    const platform::GameObject* caption = Scene().Find("SoundCaption");
    const platform::GameObject* icon = Scene().Find("VolumeButton");
    ASSERT_TRUE(caption && icon);
    // Halfway between the two centres, a point that would do nothing if the word and the icon were
    // separate controls.
    const float between = (caption->position().x + icon->position().x) / 2;
    int presses = 0;
    for (const float x : {caption->position().x, between, icon->position().x}) {
        // All three presses use the caption's height, so the icon has to lie in the same row to be
        // hit.
        backend->PressAtTable(x, caption->position().y);
        backend->Release();
        ++presses;
        // Odd presses leave the sound opposite to the start, even ones restore it. A press that
        // reached two controls would switch twice and show here as no change.
        EXPECT_EQ(Settings::Volume(), presses % 2 ? !before : before) << "press at x " << x;
    }
    // Three presses leave the sound switched, so the icon must have changed its picture along with
    // the setting.
    EXPECT_EQ(icon->GetComponent<platform::Image>()->sprite,
              Settings::Volume() ? "soundon" : "soundoff");
}
