// SPDX-License-Identifier: GPL-3.0-or-later
// The status under the clock and the demo on the headless runtime: the status follows the
// table, is hidden by its setting, says "Cannot be won" only when proved; the demo plays to
// the win, stops on a press or key, and counts the game as given up once.
#include "game/win_status.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cards/playing_card.h"
#include "game/deal_number.h"
#include "game/demo.h"
#include "game/demo_record.h"
#include "game/general.h"
#include "game/solver_bridge.h"
#include "game/solver_link.h"
#include "hints/hint.h"
#include "history/history.h"
#include "platform/controls.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scoring/moves_menager.h"
#include "scoring/statistics.h"
#include "support/game_fixture.h"
#include "save/preferences.h"
#include "ui/windows_menager.h"

namespace {

class WinStatusTest : public GameTest {
  protected:
    WinStatusTest() { withSolver = true; }
    // Frames until the solver has answered for the table. The answers asked for here come in
    // well under a second; the bound only keeps a broken solver from hanging the test.
    void Think() {
        backend->Step();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (SolverLink::Waiting() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            backend->Step();
        }
        backend->Step();
    }
    static std::string Label(const char* name) {
        platform::GameObject* o = platform::Runtime::Get().scene().Find(name);
        return o ? o->GetComponent<platform::TextLabel>()->text : "(none)";
    }
    void Deal(std::uint32_t number, int suits) {
        DealNumber::Requested = number;
        NewGame(suits);
        Think();
    }
    void ButtonsPause() {
        ASSERT_TRUE(backend->ClickButton("PauseButton"));
        backend->Settle();
        backend->Step();
    }
    // Frames until the demo has stopped (the win ends it), at most `seconds` of game time.
    void PlayDemo(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && Demo::Playing; ++i) backend->Step();
    }
};

TEST_F(WinStatusTest, status_followsTheTable_andItsSetting) {
    EXPECT_EQ(WinStatus::Text(), "");  // no game on the table
    Deal(1, 1);
    EXPECT_EQ(WinStatus::Text(), "Can be won");
    EXPECT_EQ(Label("WinStatusLabel"), "Can be won");

    // A move off the known solution: "Thinking…" from the frame of the move until answered.
    const solver::Move first = SolverLink::Solution().front();
    bool moved = false;
    for (const HintElement& hint : Hint::AllElements) {
        const solver::Move move{static_cast<std::uint8_t>(hint.What()->TableNumber()),
                                static_cast<std::uint8_t>(hint.Where()->TableNumber())};
        if (move == first) continue;
        ASSERT_TRUE(solver_bridge::PlayMove(move));
        moved = true;
        break;
    }
    ASSERT_TRUE(moved);
    backend->Step();
    EXPECT_TRUE(SolverLink::Waiting());
    EXPECT_EQ(Label("WinStatusLabel"), "Thinking…");
    Think();
    EXPECT_EQ(WinStatus::Text(), "Can be won");

    Preferences::ShowWinStatus = false;
    backend->Step();
    EXPECT_EQ(WinStatus::Text(), "");
    EXPECT_EQ(Label("WinStatusLabel"), "");
    Preferences::ShowWinStatus = true;
    backend->Step();
    EXPECT_EQ(Label("WinStatusLabel"), "Can be won");
}

TEST_F(WinStatusTest, movesOfTheSolution_keepTheStatus_undoGetsItBackAtOnce) {
    Deal(5, 1);
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    const size_t length = SolverLink::Solution().size();
    const solver::Move first = SolverLink::Solution().front();
    ASSERT_TRUE(solver_bridge::PlayMove(first));
    backend->Step();
    EXPECT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    EXPECT_FALSE(SolverLink::Waiting());
    EXPECT_EQ(SolverLink::Solution().size(), length - 1);
    History::Back();
    backend->Step();
    EXPECT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    EXPECT_FALSE(SolverLink::Waiting());
}

TEST_F(WinStatusTest, aProvedLoss_saysCannotBeWon_andTheDemoButtonSaysWhy) {
    // One move left (3S onto 4H), no stock, too few cards for a suit: lost, though the hint
    // list is not empty, so the game runs on and the pause window opens.
    ArrangeTable({"#KH AS", "#KH AH", "#QH 3S", "#QH 4H", "#JH 5S", "#JH 5H", "#10H 7S", "#10H 7H",
                  "#9H 9S", "#9H 9C"},
                 4);
    Think();
    EXPECT_EQ(WinStatus::Text(), "Cannot be won");
    ButtonsPause();
    EXPECT_EQ(Label("ShowSolutionButton"), "This game cannot be won");
    auto* button = platform::Runtime::Get()
                       .scene()
                       .Find("ShowSolutionButton")
                       ->GetComponent<platform::Button>();
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(Demo::Play());
}

TEST_F(WinStatusTest, demo_playsToTheWin_countedAsGivenUpOnce) {
    Deal(3, 1);
    Statistics* one = Statistics::OneSuit.get();
    const int played = one->GamesPlayed;
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    // A few moves of the player's own first, so that the break has moves to count.
    const solver::Move first = SolverLink::Solution().front();
    ASSERT_TRUE(solver_bridge::PlayMove(first));
    backend->Settle();
    const int movesBefore = one->AllMoves;

    ButtonsPause();
    EXPECT_EQ(Label("ShowSolutionButton"), "Show how to win");
    ASSERT_TRUE(backend->ClickButton("ShowSolutionButton"));
    EXPECT_TRUE(Demo::Playing);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
    EXPECT_EQ(one->AllMoves, movesBefore + MovesMenager::Value());

    PlayDemo(600);
    EXPECT_FALSE(Demo::Playing);
    EXPECT_EQ(PlayingCard::GatherCounter, 8);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "WinGame");
    EXPECT_EQ(Label("Title"), "Solved by the demo");
    EXPECT_EQ(one->GamesWon, 0);
    EXPECT_EQ(one->GamesPlayed, played);
    EXPECT_EQ(one->AllMoves, movesBefore + 1);  // the break counted the one move; the win nothing
    EXPECT_FALSE(Statistics::NewHighScorePoint || Statistics::NewHighScoreTime ||
                 Statistics::NewHighScoreMove);
}

TEST_F(WinStatusTest, demo_stopsOnAPressOrAKey_theGameGoesOnAndIsBrokenOnlyOnce) {
    Deal(4, 1);
    Statistics* one = Statistics::OneSuit.get();
    platform::Runtime::Get().QueueKeyDown({platform::Key::D});
    backend->Step();
    ASSERT_TRUE(Demo::Playing);
    const int movesAfterBreak = one->AllMoves;
    for (int i = 0; i < 60 * 3; ++i) backend->Step();  // a few steps
    const int demoMoves = MovesMenager::Value();
    EXPECT_GT(demoMoves, 2);

    TapAt(6.2f, -3.2f);  // a press on the empty table
    EXPECT_FALSE(Demo::Playing);
    backend->Settle();
    EXPECT_EQ(MovesMenager::Value(), demoMoves);
    History::Back();  // the player takes a step back and plays on
    backend->Settle();

    platform::Runtime::Get().QueueKeyDown({platform::Key::D});
    backend->Step();
    Think();
    if (!Demo::Playing) {
        platform::Runtime::Get().QueueKeyDown({platform::Key::D});
        backend->Step();
    }
    ASSERT_TRUE(Demo::Playing);
    platform::Runtime::Get().QueueKeyDown({platform::Key::Digit1});  // any key
    backend->Step();
    EXPECT_FALSE(Demo::Playing);

    // Leaving the game adds nothing more: the demo counted it already.
    Statistics::BreakGame();
    EXPECT_EQ(one->AllMoves, movesAfterBreak);
    General::Restart();  // a restart is a new game, which may be given up again
    EXPECT_FALSE(DemoRecord::UsedThisGame);
}

// The controller tells the demo of a new deal through its hook: a restart or a new game while it
// plays stops it, and the new game is the player's own.
TEST_F(WinStatusTest, demo_stopsOnARestartOrANewGame) {
    const std::pair<const char*, void (*)()> deals[] = {
        {"restart", [] { General::Restart(); }},
        {"new game", [] { General::InitGame(1); }},
    };
    for (const auto& [name, deal] : deals) {
        SCOPED_TRACE(name);
        Deal(4, 1);
        ASSERT_TRUE(Demo::Play());
        ASSERT_TRUE(DemoRecord::UsedThisGame);
        deal();
        EXPECT_FALSE(Demo::Playing);
        EXPECT_FALSE(DemoRecord::UsedThisGame);
    }
}

}  // namespace

// A player's run searches deals ahead only for the variants it plays: on the start window of a
// fresh run the solver thread has nothing to do.
TEST_F(WinStatusTest, startWindowOfAFreshRun_searchesNoDealsAhead) {
    platform::Random::Reset();  // a player's run, not a seeded one
    ASSERT_FALSE(platform::Random::Seeded());
    for (int i = 0; i < 30; ++i) backend->Step();
    EXPECT_FALSE(SolverLink::Busy());
}
