// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/scene/table_scene.h"
#include "layout/resize_screen.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "scoring/time_menager.h"
#include "support/game_fixture.h"
#include "testing/state_reset.h"
#include "ui/audio_menager.h"
#include "ui/windows_menager.h"

// Each test looks at the state that a start of the program leaves behind: sound sources, banner,
// start window and a saved game. The fixture has already started the program once, so a test
// checks that start directly, or first prepares something, such as a saved game or a failing
// banner, and calls RestartProgram. Pausing and quitting are covered too, since they write the
// game that a later start offers.
class StartUpTest : public GameTest {
  protected:
    void RestartProgram(bool failingBanner = false) {
        // The flag is written in both cases, so a plain restart also clears it. The lambda refers
        // to the parameter, so it may only run before StartProgram returns.
        StartProgram([&] { backend->banner().failNextCreate = failingBanner; });
    }
};

TEST_F(StartUpTest, theEightSoundSources_inOrder_withTheirClips) {
    const char* clips[] = {"cardpick", "cardput", "dealingcards", "kingtoaceonplace",
                           "nohint",   "click",   "game-over",    "winfanfare"};
    // Paired with the clips by index: a new sound needs an entry at the same place in both arrays
    // and a higher loop bound.
    platform::AudioSource* sources[] = {
        AudioMenager::CardPickSound(),  AudioMenager::CardPutSound(),
        AudioMenager::CardsDealSound(), AudioMenager::CardsGatherSound(),
        AudioMenager::NoHintSound(),    AudioMenager::ButtonPressedSound(),
        AudioMenager::GameOverSound(),  AudioMenager::WinGameSound()};
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(sources[i], nullptr);
        EXPECT_EQ(sources[i]->clipName(), clips[i]);
        EXPECT_FALSE(sources[i]->loop);
        EXPECT_FALSE(sources[i]->playOnAwake);
    }
    // Two different effects both sound; the same one twice restarts on its own channel.
    backend->audio().Forget();
    AudioMenager::Pick();
    AudioMenager::Put();
    AudioMenager::Pick();
    const auto& played = backend->audio().played();
    // Entries 0 and 2 are the two picks and entry 1 is the put; the size has to be right before
    // they are indexed.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_NE(played[0].channel, played[1].channel);
    EXPECT_EQ(played[0].channel, played[2].channel);
}

TEST_F(StartUpTest, theViewportIsRecordedBeforeTheBannerIsRequested) {
    ASSERT_EQ(backend->banner().views().size(), 1u);
    // Without this check a width of 0 would make the expected banner width 0 as well, and the next
    // comparison could pass with nothing recorded.
    EXPECT_GT(ResizeScreen::Width(), 0);
    // The banner takes 45 percent of the width, cut to whole pixels: 1290 gives 8.0625, then 1290
    // again, then about 580.5, so 580.
    EXPECT_EQ(backend->banner().views()[0]->size.width,
              static_cast<int>(ResizeScreen::Width() / 160.f * 160 * 0.45f));
    EXPECT_EQ(backend->banner().views()[0]->unitId, General::BannerUnitId());
    EXPECT_EQ(backend->banner().views()[0]->position, platform::AdPosition::Top);
}

TEST_F(StartUpTest, aFailingBannerService_leavesTheGameWithoutABanner) {
    RestartProgram(true);
    EXPECT_EQ(General::Banner(), nullptr);
    // The start window being up shows that the start went on past the failed banner.
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    General::ShowBanner();  // nothing happens
    General::HideBanner();
}

TEST_F(StartUpTest, testMode_requestsTheTestUnit) {
    General::TestMode() = false;
    const std::string production = General::BannerUnitId();
    General::TestMode() = true;
    EXPECT_NE(General::BannerUnitId(), production);
}

TEST_F(StartUpTest,
       aSavedGameInProgress_isOfferedAndContinuingRespacesOnceResumesAndShowsTheBanner) {
    NewGame(4);
    backend->RunSeconds(3);
    // Read right before saving with no frame between, so the restored timer can be compared
    // exactly.
    const platform::TimeSpan played = TimeMenager::GetTimer();
    General::SaveGame();
    RestartProgram();
    ASSERT_EQ(General::ChosenGame(), 4);
    ASSERT_TRUE(General::GameWasLoaded());
    auto* cont =
        platform::Runtime::Get().scene().Find("Continue")->GetComponent<platform::Button>();
    EXPECT_TRUE(cont->interactable);
    EXPECT_EQ(TimeMenager::GetTimer(), played);
    // Disturb a column's places so that the re-spacing shows.
    PlayingCard* top = General::Board()[5];
    top->_position.y += 1;
    ASSERT_TRUE(backend->ClickButton("Continue"));
    EXPECT_FALSE(WindowsMenager::_ActiveWindow());
    // Continuing takes the flag down; the second continue, at the end of the test, then finds it
    // down and moves no card.
    EXPECT_FALSE(General::GameWasLoaded());
    EXPECT_EQ(platform::Runtime::Get().timeScale(), 1);
    EXPECT_TRUE(backend->banner().views()[0]->visible);
    backend->Settle();
    // A re-spaced card lies 0.075 below the one before it; the shift of a whole unit made above is
    // far outside the tolerance.
    EXPECT_NEAR(top->CardPosition().y, top->before->CardPosition().y - 0.075f, 1e-5f);
    EXPECT_GE(TimeMenager::GetTimer(), played);  // counts on from the saved time
    // Settling took some time of its own, so the two seconds are measured from here and not from
    // the saved time.
    const platform::TimeSpan settled = TimeMenager::GetTimer();
    backend->RunSeconds(2);
    EXPECT_NEAR((TimeMenager::GetTimer() - settled).TotalSeconds(), 2, 0.02);
    // A second continue does not re-space again.
    WindowsMenager::OpenPauseWindow();
    top->_position.y += 1;
    ASSERT_TRUE(backend->ClickButton("ContinueButton"));
    // Checked right after the press with no frame between: an animation started by it would still
    // be counted, so the card was left where it was put.
    EXPECT_EQ(platform::Runtime::Get().animations().Count(), 0);
}

TEST_F(StartUpTest, pausingTheApplication_savesTheGame_quittingToo) {
    NewGame(2);
    backend->Pause();
    std::string text, error;
    data_file::WaitUntilWritten();
    ASSERT_TRUE(platform::Files::ReadAllText(dataDir.str() + "/game.xml", text, error));
    EXPECT_NE(text.find("<ChosenGame>2</ChosenGame>"), std::string::npos);
    // With -1 the file holds the variant and nothing else. The text also differs from what the
    // pause wrote, so finding it proves that quitting saved again.
    General::ChosenGame() = -1;
    backend->Quit();
    data_file::WaitUntilWritten();
    ASSERT_TRUE(platform::Files::ReadAllText(dataDir.str() + "/game.xml", text, error));
    EXPECT_NE(text.find("<game><ChosenGame>-1</ChosenGame></game>"), std::string::npos);
}
