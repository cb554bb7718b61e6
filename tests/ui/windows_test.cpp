// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "hints/hint.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "save/data_file.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/statistics.h"
#include "scoring/time_menager.h"
#include "support/game_fixture.h"
#include "ui/buttons_action_menager.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

// Drives the windows, the pop-ups and the settings window through the fixture's backend: buttons
// are clicked by object name, keys are released, and simulated time is run on. The outcome is read
// back from the statics of WindowsMenager, from the scene and from the runtime's time scale. A
// test begins with the start window up, and NewGame or ArrangeTable puts cards on the table where
// it needs them. Animations matter to the order of steps: a window opened while something moves is
// active at once but shown later, so the tests let the backend settle or run before they look.
class WindowsTest : public GameTest {
  protected:
    platform::Runtime& rt() { return platform::Runtime::Get(); }
    bool Click(const std::string& name) { return backend->ClickButton(name); }
    // Null when the scene has no object of that name or the object has no Button. The tests
    // dereference the result directly, so the named button must be in the scene at that moment.
    static platform::Button* ButtonOf(const std::string& name) {
        platform::GameObject* o = platform::Runtime::Get().scene().Find(name);
        return o ? o->GetComponent<platform::Button>() : nullptr;
    }
    // Being active is not enough: a window that waits for animations is already the active one but
    // has not yet been put at VisiblePosition. The position tells the two states apart.
    static bool Shown() {
        return WindowsMenager::_ActiveWindow() &&
               WindowsMenager::_ActiveWindow()->position() == WindowsMenager::VisiblePosition;
    }
    // With no banner view at all this is false as well, so the start-up test first asserts that
    // exactly one view exists before it takes false to mean hidden.
    bool BannerVisible() {
        const auto& views = backend->banner().views();
        return !views.empty() && views[0]->visible;
    }
};

TEST_F(WindowsTest, startUp_opensTheStartWindowShown_withContinueOffAndTheBannerHidden) {
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(rt().timeScale(), 0);
    EXPECT_FALSE(ButtonOf("Continue")->interactable);
    ASSERT_EQ(backend->banner().views().size(), 1u);
    EXPECT_FALSE(BannerVisible());
    EXPECT_EQ(backend->banner().views()[0]->loads, 1);
    // Whether the backend reports a click on the switched-off button is left open. If it does, the
    // start window must still be the active one afterwards; the right side is evaluated after the
    // click.
    EXPECT_FALSE(Click("Continue") && WindowsMenager::ActiveWindowName() != "StartWindow");
}

TEST_F(WindowsTest, windowWhileCardsFly_waitsUntilTheyLand) {
    NewGame(4);
    AddCards::MoveAdditionalCards();  // ten cards in flight
    ASSERT_GT(rt().animations().Count(), 0);
    WindowsMenager::OpenPauseWindow();
    // The clock has to keep running while the window waits, or the cards would never land. So the
    // time scale stays 1 here and drops to 0 only with the window shown.
    EXPECT_FALSE(Shown());
    EXPECT_EQ(rt().timeScale(), 1);
    backend->Settle();
    backend->RunSeconds(0.2f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(rt().timeScale(), 0);
    // The count of waits is back at zero once the window is up, so the next window that has to
    // wait starts with its full allowance.
    EXPECT_EQ(WindowsMenager::NumberOfPerforms(), 0);
    // Nothing animating: shown before the call returns.
    WindowsMenager::OpenGameOverWindow();
    EXPECT_TRUE(Shown());
}

TEST_F(WindowsTest, endlessAnimation_delaysTheWindowBy28Waits_thenStopsEverything) {
    // The run 8S 7S can go to the empty second column, so there is a move for Hint to show and the
    // pulse really starts.
    ArrangeTable({"#3D 8S 7S", "", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"});
    Hint::Refresh();
    Hint::Show();  // a pulse that never ends
    ASSERT_GT(rt().animations().Count(), 0);
    WindowsMenager::OpenPauseWindow();
    // The two runs bracket the limit: 28 waits of a tenth of a second end at 2.8 s, so the window
    // is still hidden at 2.7 s and shown by 3.1 s.
    backend->RunSeconds(2.7f);
    EXPECT_FALSE(Shown());
    backend->RunSeconds(0.4f);
    EXPECT_TRUE(Shown());
    // Nothing in the test ends the pulse. That no animation is left means showing the window after
    // the last wait stopped it.
    EXPECT_EQ(rt().animations().Count(), 0);
}

TEST_F(WindowsTest, windowClosedWhileWaiting_showsNothing_andKeepsTheCount) {
    ArrangeTable({"#3D 8S 7S", "", "KD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"});
    Hint::Refresh();
    Hint::Show();  // a pulse that never ends
    WindowsMenager::OpenPauseWindow();
    // Long enough for at least one wait to be counted, and far short of the limit at which the
    // window would be shown regardless.
    backend->RunSeconds(0.25f);
    const int waits = WindowsMenager::NumberOfPerforms();
    EXPECT_GT(waits, 0);
    WindowsMenager::CloseActiveWindow();
    // With the pulse gone nothing holds a window back any longer. A wait still pending would now
    // show its window if it had one, so this is the moment that proves the closed window stays
    // away.
    Hint::Deselect();
    backend->RunSeconds(0.3f);
    EXPECT_FALSE(WindowsMenager::_ActiveWindow());
    EXPECT_EQ(rt().timeScale(), 1);
    // At least, not equal: closing does not reset the count, and a wait that was already pending
    // may still add to it.
    EXPECT_GE(WindowsMenager::NumberOfPerforms(), waits);
}

TEST_F(WindowsTest, openStartWindowOnTheStartWindow_changesNothing) {
    const auto id = WindowsMenager::_ActiveWindow().id();
    platform::GameObject* value = rt().scene().Find("GamePlayedValue");
    // The text serves as a marker. Opening the window anew would give it another id and fill the
    // label from the statistics again, so both checks together show that it was left alone.
    value->GetComponent<platform::TextLabel>()->text = "changed";
    WindowsMenager::OpenStartWindow();
    EXPECT_EQ(WindowsMenager::_ActiveWindow().id(), id);
    EXPECT_EQ(value->GetComponent<platform::TextLabel>()->text, "changed");
}

TEST_F(WindowsTest, openLastWindowTwice_swaps_andWithNoNameOpensNothing) {
    // LastWindowName gives a reference to the stored name, so clearing it here makes the state in
    // which there is no window to go back to.
    WindowsMenager::LastWindowName().clear();
    WindowsMenager::OpenLastWindow();
    // The start window was up before the call. With an empty name it is closed all the same, and
    // nothing takes its place.
    EXPECT_FALSE(WindowsMenager::_ActiveWindow());
    WindowsMenager::OpenPauseWindow();
    WindowsMenager::OpenGameOverWindow();
    // Opening GameOver over Pause left Pause as the last window. Going back to it makes GameOver
    // the last one in turn, which is why a second call returns there.
    WindowsMenager::OpenLastWindow();
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "Pause");
    WindowsMenager::OpenLastWindow();
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "GameOver");
}

TEST_F(WindowsTest, onePopUpAtATime_overTheWindow) {
    ASSERT_TRUE(Click("ResetStatisticsButton"));
    const auto first = WindowsMenager::_ActivePopUp().id();
    WindowsMenager::PopUpResetStatistics();
    EXPECT_NE(WindowsMenager::_ActivePopUp().id(), first);
    // The new id alone would not show that the first pop-up is gone from the scene, so the objects
    // are counted. Only the start of the name is compared, so a name with something appended
    // counts too.
    int popUps = 0;
    for (platform::GameObject* o : rt().scene().Objects())
        if (o->name().rfind("AreYouSureRestartAllStatistics", 0) == 0) ++popUps;
    EXPECT_EQ(popUps, 1);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    ASSERT_TRUE(Click("NoButton"));
    EXPECT_FALSE(WindowsMenager::_ActivePopUp());
}

TEST_F(WindowsTest, yesReset_emptiesTheStatistics_andThePanelsShowItAtOnce) {
    // Any value but zero would do: it makes the change to 0 visible both in the statistics and on
    // the panel.
    Statistics::OneSuit()->GamesPlayed = 12;
    Statistics::All();
    ASSERT_TRUE(Click("ResetStatisticsButton"));
    ASSERT_TRUE(Click("YesButton"));
    EXPECT_EQ(Statistics::OneSuit()->GamesPlayed, 0);
    // The label is looked up inside the OneSuit panel, because a search of the whole scene for
    // that name need not give this panel's label.
    EXPECT_EQ(rt().scene()
                  .Find("OneSuit")
                  ->FindInHierarchy("GamePlayedValue")
                  ->GetComponent<platform::TextLabel>()
                  ->text,
              "0");
}

TEST_F(WindowsTest, winWindow_showsTheResults_theCupAndTheRecordColours) {
    struct Case {
        bool point, time, move;
    };
    // No record, one record, and two without the points: the cup has to appear for any of them,
    // while each colour follows its own flag alone.
    for (const Case c :
         {Case{false, false, false}, Case{true, false, false}, Case{false, true, true}}) {
        // The flags and counters are set by hand before the window opens, since it takes its texts
        // and colours from them at that time. No game has to be played.
        Statistics::NewHighScorePoint() = c.point;
        Statistics::NewHighScoreTime() = c.time;
        Statistics::NewHighScoreMove() = c.move;
        PointsMenager::Load(1234);
        MovesMenager::Load(87);
        WindowsMenager::OpenWinGameWindow();
        // Taken again after each opening, so that the labels are read from the window of this case
        // and not from the one before.
        platform::GameObject* w = WindowsMenager::_ActiveWindow().get();
        auto label = [&](const char* name) {
            return w->FindInHierarchy(name)->GetComponent<platform::TextLabel>();
        };
        EXPECT_EQ(label("ScoreValue")->text, "1234");
        EXPECT_EQ(label("MovesValue")->text, "87");
        EXPECT_EQ(label("TimeValue")->text, TimeMenager::GetGameTime());
        EXPECT_EQ(w->FindInHierarchy("highscorecup")->GetComponent<platform::Image>()->enabled,
                  c.point || c.time || c.move);
        const platform::Color gold = WindowsMenager::colorForNewHighScore;
        // Comparing the colour test with the flag checks both directions: gold when there is a
        // record, and not gold when there is none.
        EXPECT_EQ(label("ScoreValue")->color == gold, c.point);
        EXPECT_EQ(label("ScoreRow")->color == gold, c.point);
        EXPECT_EQ(label("TimeRow")->color == gold, c.time);
        EXPECT_EQ(label("MovesValue")->color == gold, c.move);
    }
}

TEST_F(WindowsTest, fullMenuWalk_timeScaleBannerStatisticsAndSounds) {
    // Drops what was heard so far, so that the counts at the end cover this walk alone.
    backend->audio().Forget();
    ASSERT_TRUE(Click("NewGameButton"));
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "SelectGame");
    ASSERT_TRUE(Click("TwoSuitsButton"));
    EXPECT_FALSE(WindowsMenager::_ActiveWindow());
    EXPECT_EQ(General::ChosenGame(), 2);
    EXPECT_EQ(rt().timeScale(), 1);
    EXPECT_TRUE(BannerVisible());
    EXPECT_EQ(Statistics::TwoSuits()->GamesPlayed, 1);
    backend->Settle();
    backend->RunSeconds(1);
    // Play a move, then pause.
    if (!Hint::AllElements().empty())
        Hint::AllElements()[0].What()->TryMove(Hint::AllElements()[0].Where());
    backend->Settle();
    ASSERT_TRUE(Click("PauseButton"));
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "Pause");
    EXPECT_EQ(rt().timeScale(), 0);
    EXPECT_FALSE(BannerVisible());
    // Undo and hint do nothing while a window is shown.
    const int moves = MovesMenager::Value();
    // Undo would change the move count and a hint would select a card, so an unchanged count and
    // no active hint element show that neither press got through.
    rt().PressButton(*ButtonOf("UndoButton"));
    rt().PressButton(*ButtonOf("HintButton"));
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_FALSE(Hint::SomeElementActive());
    // Restart, with its question.
    ASSERT_TRUE(Click("RestartButton"));
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "SureForRestartFromPause");
    ASSERT_TRUE(Click("NoButton"));
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "Pause");
    ASSERT_TRUE(Click("RestartButton"));
    // Read before Yes, because the restart begins a new game with its own time. The abandoned
    // game's time and moves must then turn up in the totals of the two-suit statistics.
    const auto playedTime = TimeMenager::GetTimer();
    ASSERT_TRUE(Click("YesButton"));
    EXPECT_FALSE(WindowsMenager::_ActiveWindow());
    EXPECT_EQ(Statistics::TwoSuits()->GamesPlayed, 2);
    EXPECT_EQ(Statistics::TwoSuits()->AllTime, playedTime);
    EXPECT_EQ(Statistics::TwoSuits()->AllMoves, moves);
    EXPECT_EQ(MovesMenager::Value(), 0);
    EXPECT_EQ(rt().timeScale(), 1);
    EXPECT_TRUE(BannerVisible());
    backend->Settle();
    // Give up from the pause window, with its question.
    ASSERT_TRUE(Click("PauseButton"));
    ASSERT_TRUE(Click("GiveUpButton"));
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "SureForGiveUpFromPause");
    // Asking the question does not give the game up: the variant stays chosen until Yes, and only
    // then becomes -1, no game, which also switches Continue off.
    EXPECT_EQ(General::ChosenGame(), 2);
    ASSERT_TRUE(Click("YesButton"));
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    EXPECT_EQ(General::ChosenGame(), -1);
    EXPECT_FALSE(ButtonOf("Continue")->interactable);
    EXPECT_FALSE(BannerVisible());
    const auto heard = backend->audio().Heard();
    // The clicks are NewGame, TwoSuits, Pause, Restart, No, Restart, Yes, Pause, GiveUp and Yes,
    // which makes 10. The undo and hint presses under the pause window add none. Cards are dealt
    // twice, for the new game and for the restart.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "click"), 10);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "dealingcards"), 2);
}

TEST_F(WindowsTest, backKey_endsTheApplicationOnTheStartWindow_elsewhereGoesBackToIt) {
    NewGame(1);
    // From the pause window it goes back to the table, as Continue does.
    ASSERT_TRUE(Click("PauseButton"));
    backend->ReleaseKey(platform::Key::Escape);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
    EXPECT_TRUE(General::TableTakesPresses());
    // With no window up the same key leaves the table for the start window. Ending the program
    // takes another press there, so one press too many on the table does not quit.
    backend->ReleaseKey(platform::Key::Escape);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    EXPECT_FALSE(rt().quitRequested());
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_TRUE(static_cast<bool>(Settings::_SettingsWindowObject()));
    // The settings window has to take the key before the start window does: this press only closes
    // it, and the next one quits.
    backend->ReleaseKey(platform::Key::Escape);
    EXPECT_FALSE(Settings::OpenedWindow());
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    backend->ReleaseKey(platform::Key::Escape);
    EXPECT_TRUE(rt().quitRequested());
}

TEST_F(WindowsTest, settingsWindow_radioGroups_theBackRedrawnAfterClosing) {
    // A game is dealt first so that there are face-down cards whose picture can be followed.
    // Opening the start window leaves them on the table.
    NewGame(4);
    WindowsMenager::OpenStartWindow();
    ASSERT_TRUE(Click("SettingsButton"));
    // The settings window is kept by Settings and not as an active window of WindowsMenager, so
    // while it is open there is no active window.
    EXPECT_FALSE(WindowsMenager::_ActiveWindow());
    auto interactive = [&](const char* name) { return ButtonOf(name)->interactable; };
    // In each group the chosen option is the one that cannot be pressed. Choosing another switches
    // that one off and the rest back on.
    EXPECT_FALSE(interactive("Back1"));
    EXPECT_TRUE(interactive("Back2") && interactive("Back3"));
    EXPECT_FALSE(interactive("BoardGreen"));
    EXPECT_TRUE(interactive("BoardBlue") && interactive("BoardViolet"));
    ASSERT_TRUE(Click("Back3"));
    EXPECT_FALSE(interactive("Back3"));
    EXPECT_TRUE(interactive("Back1") && interactive("Back2"));
    ASSERT_TRUE(Click("BoardViolet"));
    EXPECT_FALSE(interactive("BoardViolet"));
    EXPECT_TRUE(interactive("BoardGreen") && interactive("BoardBlue"));
    // Face-down cards keep the old back until the window closes.
    PlayingCard* faceDown = General::Board()[0]->before;
    EXPECT_EQ(faceDown->ActiveObject->GetComponent<platform::SpriteRenderer>()->sprite, "Back1");
    ASSERT_TRUE(Click("MenuInSettingsButton"));
    EXPECT_EQ(faceDown->ActiveObject->GetComponent<platform::SpriteRenderer>()->sprite, "Back3");
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
    std::string text, error;
    // The settings are written in the background. Without this wait the read below could come
    // before the new choice has reached the file.
    data_file::WaitUntilWritten();
    platform::Files::ReadAllText(Settings::SettingsPath(), text, error);
    // Both elements are searched as one string, so the file must hold the two choices together, in
    // this order and with nothing between them.
    EXPECT_NE(
        text.find("<CardBackName>Back3</CardBackName><BackgroundName>BoardViolet</BackgroundName>"),
        std::string::npos);
}

TEST_F(WindowsTest, soundOff_silencesEveryEffectIncludingItsOwnClick_soundOnHearsTheNext) {
    ASSERT_TRUE(Click("SettingsButton"));
    backend->audio().Forget();
    ASSERT_TRUE(Click("VolumeButton"));
    // Heard leaves out sounds started at volume 0, while played counts them too. The two together
    // tell a silent click from one that was never started.
    EXPECT_TRUE(backend->audio().Heard().empty());
    EXPECT_EQ(backend->audio().played().size(), 1u);  // the click started, at volume 0
    EXPECT_EQ(rt().scene().Find("VolumeButton")->GetComponent<platform::Image>()->sprite,
              "soundoff");
    ASSERT_TRUE(Click("Back2"));
    EXPECT_TRUE(backend->audio().Heard().empty());
    // The sound is on again before this button's own click starts, so that click is the only one
    // heard since Forget; the one for Back2 stayed silent.
    ASSERT_TRUE(Click("VolumeButton"));
    EXPECT_EQ(backend->audio().Heard(), std::vector<std::string>{"click"});
    EXPECT_EQ(rt().scene().Find("VolumeButton")->GetComponent<platform::Image>()->sprite,
              "soundon");
}

TEST_F(WindowsTest, continueFromTheStartWindow_withNoGameDoesNothingNotEvenTheClick) {
    backend->audio().Forget();
    // Called directly, past the button that is switched off, so that the action's own check for a
    // game in progress is what gets tested.
    ButtonsActionMenager::ContinueFromStartMenu();
    // Checked with played, which would also list a click started at volume 0: the action must
    // return before it starts any sound.
    EXPECT_TRUE(backend->audio().played().empty());
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "StartWindow");
}

TEST_F(WindowsTest, aWholeProgramRun_throughAWonAndALostGame_opensTheWindowsInOrder) {
    std::vector<std::string> seen;
    // Adds the active window's name only when it differs from the last one noted. Moments with no
    // window are skipped, so the list holds the changes of window and not the steps of the test.
    auto note = [&] {
        const std::string name = WindowsMenager::ActiveWindowName();
        if (!name.empty() && (seen.empty() || seen.back() != name)) seen.push_back(name);
    };
    note();
    Click("NewGameButton");
    note();
    Click("OneSuitButton");
    // Arrange the last moves of a won game and play them by dragging.
    const std::string kingToTwo = "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S";
    // King to two of spades in one column and the ace in the next: dropping the ace on the two
    // completes the run of thirteen.
    ArrangeTable({kingToTwo, "AS"}, 1);
    // Seven runs count as gathered already, so the run completed by this drag is the eighth and
    // last, and the game is won.
    PlayingCard::GatherCounter() = 7;
    Drag(CardAt(1), CardAt(0)->CardPosition().x, CardAt(0)->CardPosition().y);
    backend->Settle();
    backend->RunSeconds(0.5f);
    note();
    Click("NewGameButton");
    note();
    Click("FourSuitsButton");
    // A lost position: no useful move and no deal.
    ArrangeTable({"8S 7S", "2H", "2D", "2C", "4H", "4D", "4C", "KH", "KD", "KC"});
    // No move is left: 7S already lies on the only eight, the twos find no three and the fours no
    // five, a king goes on no card, and no column is empty. After the refresh the GameOver window
    // comes up by itself.
    Hint::Refresh();
    backend->RunSeconds(0.5f);
    note();
    Click("NewGameButton");
    note();
    Click("NoButton");
    note();
    Click("RestartButton");
    note();
    Click("NoButton");
    note();
    Click("MenuButton");
    note();
    Click("SettingsButton");
    note();
    // GameOver stands three times because No leads back to it from both questions. The settings
    // window adds no name, since it is not an active window of WindowsMenager, so it is checked on
    // its own below.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"StartWindow", "SelectGame", "WinGame", "SelectGame",
                                        "GameOver", "AreYouSureNewGameFromGameOver", "GameOver",
                                        "SureForRestartFromPause", "GameOver", "StartWindow"}));
    EXPECT_TRUE(Settings::OpenedWindow());
}

namespace {

// Everything a window shows: texts and their colours, the buttons' state, the pictures shown.
std::string Contents(platform::GameObject* window) {
    // One line per object in hierarchy order, so two windows can be compared as strings and a
    // failed check prints what differs. Positions are left out; Shown covers the place of the
    // window.
    std::string out;
    for (const platform::GameObject* o : window->Hierarchy()) {
        if (o->name() == "FocusRing") continue;  // the keyboard focus, not what the window shows
        out += o->name();
        if (const auto* t = o->GetComponent<platform::TextLabel>())
            out += " '" + t->text + "' " + std::to_string(t->color.r) + "," +
                   std::to_string(t->color.b);
        if (const auto* b = o->GetComponent<platform::Button>())
            out += b->interactable ? " on" : " off";
        if (const auto* i = o->GetComponent<platform::Image>())
            out += i->enabled ? " shown" : " hidden";
        out += "\n";
    }
    return out;
}

}  // namespace

// Crosses starting windows with click paths that should return to them. Each path runs in a
// freshly started program and is walked twice, and the window's contents as text must be the same
// after each round.
TEST_F(WindowsTest, everyWayBack_leadsToTheWindowItCameFrom_showingWhatItShowedThen) {
    const std::string kingToTwo = "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S";
    struct Origin {
        const char* name;
        std::function<void()> reach;
    };
    const std::vector<Origin> origins = {
        {"StartWindow",  // no game in progress: Continue off; statistics that are not zero
         [] {
             Statistics::TwoSuits()->GamesPlayed = 7;
             Statistics::TwoSuits()->GamesWon = 3;
             // Opening the start window while it is up changes nothing, so it is closed first.
             // Only then does the new one show the statistics just set.
             WindowsMenager::CloseActiveWindow();
             WindowsMenager::OpenStartWindow();
         }},
        {"StartWindow",  // a game in progress, left through the pause menu: Continue on
         [this] {
             NewGame(2);
             Click("PauseButton");
             Click("MenuButton");
         }},
        {"Pause",
         [this] {
             NewGame(1);
             Click("PauseButton");
         }},
        {"GameOver",
         [this] {
             ArrangeTable({"8S 7S", "2H", "2D", "2C", "4H", "4D", "4C", "KH", "KD", "KC"});
             Hint::Refresh();
             backend->RunSeconds(0.5f);
         }},
        {"WinGame",
         [this, kingToTwo] {
             ArrangeTable({kingToTwo, "AS"}, 1);
             PlayingCard::GatherCounter() = 7;
             Drag(CardAt(1), CardAt(0)->CardPosition().x, CardAt(0)->CardPosition().y);
             backend->Settle();
             backend->RunSeconds(0.5f);
         }},
    };
    struct Path {
        // Index into origins: 0 start window without a game, 1 start window with one, 2 Pause, 3
        // GameOver, 4 WinGame. Inserting an origin shifts the indices used below.
        size_t origin;
        std::vector<const char*> clicks;
    };
    // From 1, 2 and 3 NewGame asks first, so there is a way back by No and a longer one by Yes and
    // then Back. From 0 and 4 it goes straight to the choice of game.
    const std::vector<Path> paths = {
        {0, {"NewGameButton", "BackButton"}},
        {1, {"NewGameButton", "NoButton"}},
        {1, {"NewGameButton", "YesButton", "BackButton"}},
        {2, {"NewGameButton", "NoButton"}},
        {2, {"NewGameButton", "YesButton", "BackButton"}},
        {2, {"RestartButton", "NoButton"}},
        {2, {"GiveUpButton", "NoButton"}},
        {3, {"NewGameButton", "NoButton"}},
        {3, {"NewGameButton", "YesButton", "BackButton"}},
        {3, {"RestartButton", "NoButton"}},
        {4, {"NewGameButton", "BackButton"}},
    };
    for (const Path& path : paths) {
        const Origin& origin = origins[path.origin];
        std::string trace = origin.name;
        for (const char* click : path.clicks) trace += std::string(" > ") + click;
        SCOPED_TRACE(trace);
        // A fresh start for every path, so that neither the last window's name nor a game left by
        // the path before can influence this one.
        StartProgram();
        origin.reach();
        ASSERT_EQ(WindowsMenager::ActiveWindowName(), origin.name);
        ASSERT_TRUE(Shown());
        const std::string first = Contents(WindowsMenager::_ActiveWindow().get());
        const int game = General::ChosenGame();
        // There may be no statistics for one suit yet, in which case the time to compare with is
        // zero.
        const auto played =
            Statistics::ForGame(1) ? Statistics::ForGame(1)->AllTime : platform::TimeSpan();
        // Twice: a way back must not lead into a loop between the steps.
        for (int round = 0; round < 2; ++round) {
            for (const char* click : path.clicks) ASSERT_TRUE(Click(click)) << click;
            ASSERT_EQ(WindowsMenager::ActiveWindowName(), origin.name);
            EXPECT_TRUE(Shown());
            EXPECT_EQ(Contents(WindowsMenager::_ActiveWindow().get()), first);
        }
        // Even Yes to a new game followed by Back keeps the old game chosen, and none of its time
        // is added to the statistics: it ends only when a variant is picked.
        EXPECT_EQ(General::ChosenGame(), game);
        EXPECT_EQ(Statistics::ForGame(1)->AllTime, played);
        EXPECT_EQ(rt().timeScale(), 0);
    }
}

// The pause menu leads to the start window with a game in progress, so Continue is on. A press on
// it that got through would therefore have an effect, as would one on the other three buttons.
TEST_F(WindowsTest, resetPopUp_isModal_theButtonsBesideItTakeNoPress_theBackKeyClosesIt) {
    NewGame(1);
    ASSERT_TRUE(Click("PauseButton"));
    ASSERT_TRUE(Click("MenuButton"));
    ASSERT_TRUE(ButtonOf("Continue")->interactable);
    ASSERT_TRUE(Click("ResetStatisticsButton"));
    const auto popUp = WindowsMenager::_ActivePopUp().id();
    const auto window = WindowsMenager::_ActiveWindow().id();
    // Each start-window button, pressed on its part that the pop-up leaves uncovered.
    for (const char* name :
         {"Continue", "NewGameButton", "SettingsButton", "ResetStatisticsButton"}) {
        SCOPED_TRACE(name);
        const platform::Vector3 at = rt().scene().Find(name)->position();
        backend->PressAtTable(at.x - 1.2f, at.y);
        backend->Release();
        // The ids are compared and not just the presence: a second press of ResetStatisticsButton
        // would replace the pop-up by another one, which would look the same but have a new id.
        EXPECT_EQ(WindowsMenager::_ActivePopUp().id(), popUp);
        EXPECT_EQ(WindowsMenager::_ActiveWindow().id(), window);
        EXPECT_FALSE(Settings::OpenedWindow());
        EXPECT_EQ(rt().timeScale(), 0);
    }
    // The pop-up takes the key first. Had it reached the start window beneath, the program would
    // have been asked to quit.
    backend->ReleaseKey(platform::Key::Escape);
    EXPECT_FALSE(WindowsMenager::_ActivePopUp());
    EXPECT_EQ(WindowsMenager::_ActiveWindow().id(), window);
    EXPECT_FALSE(rt().quitRequested());
    // Without the pop-up the same press reaches the button.
    const platform::Vector3 at = rt().scene().Find("NewGameButton")->position();
    // The counter-check: the same offset hits the button now, so the presses above failed because
    // of the pop-up and not because they missed. With a game in progress the button asks before it
    // starts another.
    backend->PressAtTable(at.x - 1.2f, at.y);
    backend->Release();
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "AreYouSureNewGame");
}
