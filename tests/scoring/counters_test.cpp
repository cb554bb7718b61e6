// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

class CountersTest : public GameTest {
  protected:
    // Reads the text the player would see, straight from the scene. The lookup is not checked, so
    // the name must be that of an object with a TextLabel.
    static std::string Label(const char* name) {
        return platform::Runtime::Get()
            .scene()
            .Find(name)
            ->GetComponent<platform::TextLabel>()
            ->text;
    }
};

TEST_F(CountersTest, labels_numberAndSuffixExactly_negativeWithAMinus) {
    NewGame(1);
    // A new game starts at 1000 points and 0 moves, so one move gives 999. No frame is run between
    // a change and its check: the labels have to follow within the call itself.
    MovesMenager::set_add(1);
    EXPECT_EQ(Label("MovesLabel"), "1 move");
    EXPECT_EQ(Label("ScoreLabel"), "999 points");
    PointsMenager::AddValue(-1500);
    EXPECT_EQ(Label("ScoreLabel"), "-501 points");
    MovesMenager::set_add(5);  // one point per assignment, whatever is added
    EXPECT_EQ(MovesMenager::Value(), 6);
    EXPECT_EQ(PointsMenager::Value(), -502);
    EXPECT_EQ(Label("MovesLabel"), "6 moves");
    // Load replaces the total instead of adding to it: -502 becomes 1, which also tries the
    // singular suffix.
    PointsMenager::Load(1);
    EXPECT_EQ(Label("ScoreLabel"), "1 point");
    MovesMenager::Load(0);
    EXPECT_EQ(Label("MovesLabel"), "0 moves");
}

TEST_F(CountersTest, beforeAnyGameIsDealt_theCountersShowNothing_theFirstDealShowsThem) {
    backend->Step();
    for (const char* label : {"ScoreLabel", "MovesLabel", "TimeLabel"})
        EXPECT_EQ(Label(label), "") << label;
    NewGame(2);
    backend->Step();
    EXPECT_EQ(Label("ScoreLabel"), "1000 points");
    EXPECT_EQ(Label("MovesLabel"), "0 moves");
    // Only the hours and minutes are compared, since the clock may already have moved during the
    // step.
    EXPECT_EQ(Label("TimeLabel").substr(0, 6), "00:00:");
}

TEST_F(CountersTest, clock_stopsWithTheTimeScale_andGoesOnAfterwards) {
    NewGame(1);
    backend->RunSeconds(3);
    const std::string running = Label("TimeLabel");
    EXPECT_EQ(running.substr(0, 7), "00:00:0");
    TimeMenager::PauseTimer();
    const platform::TimeSpan stopped = TimeMenager::GetTimer();
    backend->RunSeconds(5);
    EXPECT_EQ(TimeMenager::GetTimer(), stopped);
    EXPECT_EQ(Label("TimeLabel"), stopped.ToDisplayText());
    TimeMenager::ResumeTimer();
    backend->RunSeconds(2);
    // Two seconds, not seven: the five that ran while the timer was paused are not made up
    // afterwards. The tolerance allows for time advancing in whole frames.
    EXPECT_NEAR((TimeMenager::GetTimer() - stopped).TotalSeconds(), 2.0, 0.05);
}

TEST_F(CountersTest, twentyFiveHours_showsTheHoursComponentOnly) {
    // One day and one hour make 25 hours; the day is dropped from the text, which leaves 01.
    TimeMenager::Load(platform::TimeSpan::FromParts(1, 1, 0, 0));
    EXPECT_EQ(TimeMenager::GetGameTime(), "01:00:00");
}

TEST_F(CountersTest, loadedTime_showsUntilResumed_thenCountsOn) {
    // As at start-up with a saved game: its table is there, the time scale stopped.
    NewGame(1);
    // Reset leaves the time scale at 0, so the four seconds run below must not add to the loaded
    // ten minutes.
    TimeMenager::Reset();
    ASSERT_EQ(platform::Runtime::Get().timeScale(), 0);
    TimeMenager::Load(platform::TimeSpan::FromParts(0, 0, 10, 0));
    backend->RunSeconds(4);
    EXPECT_EQ(Label("TimeLabel"), "00:10:00");
    TimeMenager::ResumeTimer();
    // The extra 0.2 keeps the clock clear of the change from 02 to 03, where frame rounding could
    // tip the label either way.
    backend->RunSeconds(3.2f);
    EXPECT_EQ(Label("TimeLabel"), "00:10:03");
}

TEST_F(CountersTest, applicationPaused_theClockAndTheCardsStandStill_andAShownWindowStaysShown) {
    NewGame(2);
    backend->RunSeconds(3);
    // Cards in flight and a window waiting for them to land.
    AddCards::MoveAdditionalCards();
    // A few frames only, so that the cards have left but not landed when their positions are
    // noted.
    backend->Steps(3);
    WindowsMenager::OpenPauseWindow();
    std::vector<platform::Vector3> flying;
    for (PlayingCard* top : General::Board()) flying.push_back(top->ActiveObject->position());
    const platform::TimeSpan clock = TimeMenager::GetTimer();

    backend->Pause();
    backend->RunSeconds(30);
    backend->Resume();
    EXPECT_EQ(TimeMenager::GetTimer(), clock);
    std::vector<platform::Vector3> now;
    for (PlayingCard* top : General::Board()) now.push_back(top->ActiveObject->position());
    EXPECT_EQ(now, flying);
    // The window is still waiting for the cards, so the pause must not have brought it into view.
    EXPECT_NE(WindowsMenager::_ActiveWindow()->position(), WindowsMenager::VisiblePosition);

    // On resume the cards fly on to their places and the window then shows.
    backend->Settle();
    // Settling the cards may not be enough for the window to appear, so a little more time is run.
    backend->RunSeconds(0.2f);
    for (PlayingCard* top : General::Board())
        EXPECT_EQ(top->ActiveObject->position(), top->CardPosition());
    // The rest of the test is about a window already shown, so it stops here if this one is not.
    ASSERT_EQ(WindowsMenager::_ActiveWindow()->position(), WindowsMenager::VisiblePosition);
    const platform::TimeSpan paused = TimeMenager::GetTimer();
    EXPECT_LT((paused - clock).TotalSeconds(), 1.0);

    // A shown window stays shown through a pause, and game time stays at 0.
    backend->Pause();
    backend->RunSeconds(30);
    backend->Resume();
    // Time is run after the resume as well, because a clock wrongly restarted by it would only
    // show once frames pass.
    backend->RunSeconds(1);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "Pause");
    EXPECT_EQ(WindowsMenager::_ActiveWindow()->position(), WindowsMenager::VisiblePosition);
    // The open pause window holds the time scale at 0, and resuming the application must not set
    // it going again.
    EXPECT_EQ(platform::Runtime::Get().timeScale(), 0);
    EXPECT_EQ(TimeMenager::GetTimer(), paused);
}
