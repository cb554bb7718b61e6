// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/preferences.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/files.h"
#include "save/data_file.h"
#include "support/game_fixture.h"

namespace {
// A failed assertion here ends only this helper, not the test that called it: the failure is
// recorded, and the caller goes on to load whatever the file then holds.
void Write(const std::string& text) {
    data_file::WaitUntilWritten();  // a pending write would land on top
    std::string error;
    ASSERT_TRUE(platform::Files::WriteAtomically(Preferences::PreferencesPath(), text, error))
        << error;
}
}  // namespace

class PreferencesTest : public GameTest {};

TEST_F(PreferencesTest, savedValues_readBackExactly) {
    // The flags and the width are set to the opposite of, or away from, what a fresh game has
    // (true, true, false and 0), so a field lost on the way to the file shows up as its default.
    // The negative x checks that the sign survives.
    Preferences::OnlyWinnableDeals() = false;
    Preferences::ShowWinStatus() = false;
    Preferences::FourColourSuits() = true;
    Preferences::WindowX() = -20;
    Preferences::WindowY() = 40;
    Preferences::WindowWidth() = 1600;
    Preferences::WindowHeight() = 900;
    Preferences::WindowFullScreen() = true;
    ASSERT_TRUE(Preferences::Save());
    const std::string bytes = Preferences::Serialise();
    // Without this reset the values set above would still be in memory, and the checks would pass
    // even if Load read nothing.
    Game::Current().preferences = {};  // as a fresh game has them
    data_file::WaitUntilWritten();
    Preferences::Load();
    EXPECT_FALSE(Preferences::OnlyWinnableDeals());
    EXPECT_FALSE(Preferences::ShowWinStatus());
    EXPECT_TRUE(Preferences::FourColourSuits());
    EXPECT_EQ(Preferences::WindowX(), -20);
    EXPECT_EQ(Preferences::WindowY(), 40);
    EXPECT_EQ(Preferences::WindowWidth(), 1600);
    EXPECT_EQ(Preferences::WindowHeight(), 900);
    EXPECT_TRUE(Preferences::WindowFullScreen());
    // Comparing the whole text also covers what the single checks above do not name.
    EXPECT_EQ(Preferences::Serialise(), bytes);
}

// Each damaged field keeps its own default; the readable ones still apply.
TEST_F(PreferencesTest, damagedFieldsOrFiles_fallBackToDefaults) {
    // Each row gives a file's text and the values expected after loading it. A bad value costs
    // only its own field: "maybe" leaves true and 9999999 leaves 0. A file cut short or with
    // another root element gives up even its readable False.
    struct Case {
        const char* text;
        bool onlyWinnable, fourColour;
        int width;
    } cases[] = {
        {"<Preferences><FourColourSuits>True</FourColourSuits><WindowWidth>x</WindowWidth></"
         "Preferences>",
         true, true, 0},
        {"<Preferences><OnlyWinnableDeals>maybe</OnlyWinnableDeals><WindowWidth>9999999</"
         "WindowWidth></Preferences>",
         true, false, 0},
        {"<Preferences><OnlyWinnableDeals>False</OnlyWinnableDeals><WindowWidth>800</WindowWidth></"
         "Preferences>",
         false, false, 800},
        {"<Preferences><OnlyWinnableDeals>False", true, false, 0},
        {"<Other><OnlyWinnableDeals>False</OnlyWinnableDeals></Other>", true, false, 0},
        {"", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Rows must not leak into each other: the third leaves False and 800 behind, while the
        // fourth expects true and 0.
        Game::Current().preferences = {};  // as a fresh game has them
        Write(c.text);
        Preferences::Load();
        EXPECT_EQ(Preferences::OnlyWinnableDeals(), c.onlyWinnable);
        EXPECT_EQ(Preferences::FourColourSuits(), c.fourColour);
        EXPECT_EQ(Preferences::WindowWidth(), c.width);
        // No row names this field, so it has to keep its default whatever else is damaged.
        EXPECT_TRUE(Preferences::ShowWinStatus());
    }
}
