// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings.h"

#include <gtest/gtest.h>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "save/data_file.h"
#include "support/game_fixture.h"
#include "support/written_file.h"
#include "ui/audio_menager.h"
#include "ui/windows_menager.h"

namespace {
std::string Read(const std::string& path) {
    return ReadWrittenFile(path);
}
// The comparison with the file is byte for byte, so the leading UTF-8 byte order mark, the order
// of the elements, the missing line breaks and the capital in True all count.
const std::string kDefaults =
    "\xEF\xBB\xBF<?xml version=\"1.0\" "
    "encoding=\"utf-8\"?><Settings><CardBackName>Back1</CardBackName>"
    "<BackgroundName>BoardGreen</BackgroundName><Volume>True</Volume></Settings>";
}  // namespace

// Settings come into force in several places: the Settings values, the card back, the volume of
// the sound sources and a background object in the scene. Tests of loading put a file in place
// with LoadFrom and then look in those places. The tests that don't call it work on what the start
// of the program left, which the first test pins down as the defaults.
class SettingsTest : public GameTest {
  protected:
    // An ASSERT in a helper leaves only the helper: if the write fails, Load is skipped but the
    // calling test goes on with the old settings.
    void LoadFrom(const std::string& text) {
        data_file::WaitUntilWritten();  // a pending write of the defaults would land on top
        std::string error;
        ASSERT_TRUE(platform::Files::WriteAtomically(Settings::SettingsPath(), text, error));
        Settings::Load();
    }
    static std::string Background() {
        return Settings::RemoveWord(Settings::_BackgroundObject()->name(), "(Clone)");
    }
    // Counts by the prefix "Board", so a copy with "(Clone)" in its name counts as well.
    static int Backgrounds() {
        int n = 0;
        for (platform::GameObject* o : platform::Runtime::Get().scene().Objects())
            if (o->name().rfind("Board", 0) == 0) ++n;
        return n;
    }
};

TEST_F(SettingsTest, firstStart_appliesAndWritesTheDefaults) {
    EXPECT_EQ(Read(Settings::SettingsPath()), kDefaults);
    EXPECT_EQ(PlayingCard::CardBackName(), "Back1");
    EXPECT_EQ(Background(), "BoardGreen");
    EXPECT_TRUE(Settings::Volume());
    EXPECT_EQ(AudioMenager::CardPickSound()->volume(), 1.f);
    EXPECT_TRUE(Settings::BackOfCardsWasChanged());
    EXPECT_EQ(Backgrounds(), 1);
}

TEST_F(SettingsTest, volume_anyLetterCaseAndUnparsable) {
    struct Case {
        const char* text;
        bool volume;
    };
    // Blanks round the word and its letter case don't matter. A word that is neither true nor
    // false reads as false, while an empty element gives the default, true.
    const Case cases[] = {
        {" FALSE ", false}, {"false", false}, {"TrUe", true}, {"maybe", false}, {"", true}};
    for (const Case& c : cases) {
        // The card back stands after the volume, so finding Back3 shows that an odd volume does
        // not stop the rest from loading.
        LoadFrom(std::string("<Settings><Volume>") + c.text +
                 "</Volume><CardBackName>Back3</CardBackName></Settings>");
        EXPECT_EQ(Settings::Volume(), c.volume) << "\"" << c.text << "\"";
        EXPECT_EQ(AudioMenager::CardPickSound()->volume(), c.volume ? 1.f : 0.f);
        EXPECT_EQ(PlayingCard::CardBackName(), "Back3");
    }
}

TEST_F(SettingsTest, elementsInAnyOrder_theLaterOneWins_oneBackgroundAtATime) {
    LoadFrom(
        "<Settings><BackgroundName>BoardBlue</BackgroundName><Volume>False</Volume>"
        "<BackgroundName>BoardViolet</BackgroundName><CardBackName>Back2</CardBackName></"
        "Settings>");
    EXPECT_EQ(Background(), "BoardViolet");
    EXPECT_EQ(PlayingCard::CardBackName(), "Back2");
    EXPECT_FALSE(Settings::Volume());
    // The first background was replaced during the load; the count waits until destroyed objects
    // are out of the scene's list.
    platform::Runtime::Get().scene().FlushDestroyed();
    EXPECT_EQ(Backgrounds(), 1);
}

TEST_F(SettingsTest, brokenFiles_endWithTheDefaultsInForceAndInTheFile) {
    // The first text breaks off only after a complete card back and volume, and the second is
    // refused for its DOCTYPE although its entity is never used. In both, Back3 must not come
    // through: a broken file counts for nothing, not for its readable part.
    const char* broken[] = {
        "<Settings><CardBackName>Back3</CardBackName><Volume>False</"
        "Volume><BackgroundName>BoardBlue",
        "<!DOCTYPE Settings [<!ENTITY x "
        "\"Back2\">]><Settings><CardBackName>Back3</CardBackName></Settings>",
        "",
        "not xml at all",
    };
    for (const char* text : broken) {
        LoadFrom(text);
        EXPECT_EQ(PlayingCard::CardBackName(), "Back1") << text;
        EXPECT_EQ(Background(), "BoardGreen") << text;
        EXPECT_TRUE(Settings::Volume()) << text;
        EXPECT_EQ(Read(Settings::SettingsPath()), kDefaults) << text;
    }
}

TEST_F(SettingsTest, missingEmptyOrUnknownSettings_fallBackToTheirOwnDefault) {
    // Unlike a broken file, a well-formed one is judged element by element: an unknown name, an
    // empty element and a missing one each give way to their own default, and in the second file
    // BoardBlue and False stay in force beside the default card back.
    LoadFrom(
        "<Settings><CardBackName>Back9</CardBackName><BackgroundName></BackgroundName></Settings>");
    EXPECT_EQ(PlayingCard::CardBackName(), "Back1");
    EXPECT_EQ(Background(), "BoardGreen");
    EXPECT_TRUE(Settings::Volume());
    LoadFrom(
        "<Settings><Volume>False</Volume><BackgroundName>BoardBlue</BackgroundName></Settings>");
    EXPECT_EQ(PlayingCard::CardBackName(), "Back1");
    EXPECT_EQ(Background(), "BoardBlue");
    EXPECT_FALSE(Settings::Volume());
}

TEST_F(SettingsTest, changeVolume_togglesTheSourcesWithoutWriting) {
    const std::string before = Read(Settings::SettingsPath());
    // Sound is on by default, so the first call mutes the sources and the second brings them back
    // to full volume.
    Settings::ChangeVolume();
    EXPECT_FALSE(Settings::Volume());
    EXPECT_EQ(AudioMenager::WinGameSound()->volume(), 0.f);
    Settings::ChangeVolume();
    EXPECT_EQ(AudioMenager::WinGameSound()->volume(), 1.f);
    EXPECT_EQ(Read(Settings::SettingsPath()), before);
}

TEST_F(SettingsTest, removeWord) {
    EXPECT_EQ(Settings::RemoveWord("BoardBlue(Clone)", "(Clone)"), "BoardBlue");
    EXPECT_EQ(Settings::RemoveWord("BoardBlue", "(Clone)"), "BoardBlue");
}

TEST_F(SettingsTest, anotherCardBack_isDrawnOnTheFaceDownCards_whenTheWindowCloses) {
    NewGame(1);
    backend->Settle();
    // Returns a copy of the sprite, so the value kept in "before" does not change along with the
    // card.
    const auto drawn = [](PlayingCard* card) {
        return card->ActiveObject->GetComponent<platform::SpriteRenderer>()->sprite;
    };
    PlayingCard* faceDown = CardAt(0, 1);
    // Only a face-down card shows the back; with a face-up one the comparisons below would say
    // nothing about it.
    ASSERT_FALSE(faceDown->Visible());
    const std::string before = drawn(faceDown);
    WindowsMenager::OpenSettingsWindow();
    Settings::ChangeBack_Blue();
    EXPECT_EQ(drawn(faceDown), before);  // not while the window is open
    Settings::CloseWindow();
    EXPECT_NE(drawn(faceDown), before);
    EXPECT_EQ(drawn(faceDown), drawn(AddCards::NextStockCard()));  // the stock's too
}
