// SPDX-License-Identifier: GPL-3.0-or-later
// The status under the clock and the demo on the headless runtime: the status follows the
// table, is hidden by its setting, says "Cannot be won" only when proved; the demo plays to
// the win, stops on a press or key, and counts the game as given up once.
#include "game/assist/win_status.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string_view>
#include <thread>

#include "cards/playing_card.h"
#include "game/assist/best_move.h"
#include "game/assist/coach.h"
#include "game/assist/solver_bridge.h"
#include "game/assist/solver_link.h"
#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "game/demo/demo.h"
#include "game/demo/demo_record.h"
#include "game/timings.h"
#include "hints/hint.h"
#include "history/history.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "save/preferences.h"
#include "scoring/game_recorder.h"
#include "scoring/moves_menager.h"
#include "scoring/statistics.h"
#include "solver/deal.h"
#include "support/game_fixture.h"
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
    // The cards land, then the frames of the rest the table needs before its search starts.
    void Rest() {
        backend->Settle();
        backend->Steps(static_cast<int>(timings::SolverRest * 60) + 2);
    }
    static std::string Label(const char* name) {
        platform::GameObject* o = platform::Runtime::Get().scene().Find(name);
        return o ? o->GetComponent<platform::TextLabel>()->text : "(none)";
    }
    void Deal(std::uint32_t number, int suits) {
        DealNumber::Requested() = number;
        NewGame(suits);
        Think();
    }
    void ButtonsPause() {
        ASSERT_TRUE(backend->ClickButton("PauseButton"));
        backend->Settle();
        backend->Step();
    }
    // Lays out the columns and stock of a solver position as the table of a game in progress.
    void LayOut(const solver::Position& p, int suits) {
        std::vector<std::string> columns, deals;
        for (int c = 0; c < solver::Position::Columns; ++c) {
            std::string column;
            for (int i = 0; i < p.Size(c); ++i)
                column += (column.empty() ? "" : " ") + std::string(p.FaceUp(c, i) ? "" : "#") +
                          solver::CardText(p.At(c, i));
            columns.push_back(column);
        }
        for (int g = p.StockDeals() - 1; g >= 0; --g) {
            std::string deal;
            for (int k = 0; k < solver::Position::StockGroupSize; ++k)
                deal += (deal.empty() ? "" : " ") + solver::CardText(p.StockCard(g, k));
            deals.push_back(deal);
        }
        ArrangeTable(columns, suits, deals);
    }
    // Frames until the demo has stopped (the win ends it), at most `seconds` of game time.
    void PlayDemo(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && Demo::Playing(); ++i) backend->Step();
    }
};

TEST_F(WinStatusTest, status_followsTheTable_andItsSetting) {
    EXPECT_EQ(WinStatus::Text(), "");  // no game on the table
    Deal(1, 1);
    EXPECT_EQ(WinStatus::Text(), "Can be won");
    EXPECT_EQ(Label("WinStatusLabel"), "Can be won");

    // A move off the known solution: "Thinking…", dimmed at first, until the new answer.
    const solver::Move first = SolverLink::Solution().front();
    bool moved = false;
    for (const HintElement& hint : Hint::AllElements()) {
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
    EXPECT_TRUE(WinStatus::Dimmed());
    Think();
    EXPECT_EQ(WinStatus::Text(), "Can be won");
    EXPECT_FALSE(WinStatus::Dimmed());

    Preferences::ShowWinStatus() = false;
    backend->Step();
    EXPECT_EQ(WinStatus::Text(), "");
    EXPECT_EQ(Label("WinStatusLabel"), "");
    Preferences::ShowWinStatus() = true;
    backend->Step();
    EXPECT_EQ(Label("WinStatusLabel"), "Can be won");
}

// B beside a status line that says "Can be won" before this table's move is known: it says the
// move is coming, never "Still thinking", and shows the move once the answer is in.
TEST_F(WinStatusTest, keyB_whileTheLineSaysCanBeWon_saysTheMoveComes_andShowsIt) {
    // The opening of a deal of the shipped lists says "Can be won" before its line is found:
    // two suits, deal 2 while its search is still under way, else four suits, deal 3810, whose
    // search takes seconds.
    for (const auto& [suits, number] : {std::pair{2, 2u}, std::pair{4, 3810u}}) {
        DealNumber::Requested() = number;
        WindowsMenager::CloseActiveWindow();
        General::InitGame(suits);
        backend->Step();
        if (SolverLink::Waiting()) break;
    }
    ASSERT_TRUE(SolverLink::Waiting());
    ASSERT_EQ(Label("WinStatusLabel"), "Can be won");
    ASSERT_TRUE(BestMove::Known() == std::nullopt);
    Hint::Deselect();
    platform::Runtime::Get().QueueKeyDown({platform::Key::B});
    backend->Step();
    EXPECT_EQ(Coach::Notice(), BestMove::MoveComing);
    Think();
    ASSERT_EQ(WinStatus::Text(), "Can be won");
    backend->Step();
    EXPECT_EQ(Coach::Notice(), "");
    EXPECT_TRUE(Hint::SomeElementActive());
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
    Statistics* one = Statistics::OneSuit().get();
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
    EXPECT_TRUE(Demo::Playing());
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
    EXPECT_EQ(one->AllMoves, movesBefore + MovesMenager::Value());

    PlayDemo(600);
    EXPECT_FALSE(Demo::Playing());
    EXPECT_EQ(PlayingCard::GatherCounter(), 8);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "WinGame");
    EXPECT_EQ(Label("Title"), "Solved by the demo");
    EXPECT_EQ(one->GamesWon, 0);
    EXPECT_EQ(one->GamesPlayed, played);
    EXPECT_EQ(one->AllMoves, movesBefore + 1);  // the break counted the one move; the win nothing
    EXPECT_FALSE(Statistics::NewHighScorePoint() || Statistics::NewHighScoreTime() ||
                 Statistics::NewHighScoreMove());
}

TEST_F(WinStatusTest, demo_stopsOnAPressOrAKey_theGameGoesOnAndIsBrokenOnlyOnce) {
    Deal(4, 1);
    Statistics* one = Statistics::OneSuit().get();
    platform::Runtime::Get().QueueKeyDown({platform::Key::D});
    backend->Step();
    ASSERT_TRUE(Demo::Playing());
    const int movesAfterBreak = one->AllMoves;
    for (int i = 0; i < 60 * 3; ++i) backend->Step();  // a few steps
    const int demoMoves = MovesMenager::Value();
    EXPECT_GT(demoMoves, 2);

    TapAt(6.2f, -3.2f);  // a press on the empty table
    EXPECT_FALSE(Demo::Playing());
    backend->Settle();
    EXPECT_EQ(MovesMenager::Value(), demoMoves);
    History::Back();  // the player takes a step back and plays on
    backend->Settle();

    platform::Runtime::Get().QueueKeyDown({platform::Key::D});
    backend->Step();
    Think();
    if (!Demo::Playing()) {
        platform::Runtime::Get().QueueKeyDown({platform::Key::D});
        backend->Step();
    }
    ASSERT_TRUE(Demo::Playing());
    platform::Runtime::Get().QueueKeyDown({platform::Key::Digit1});  // any key
    backend->Step();
    EXPECT_FALSE(Demo::Playing());

    // Leaving the game adds nothing more: the demo counted it already.
    Statistics::BreakGame();
    EXPECT_EQ(one->AllMoves, movesAfterBreak);
    General::Restart();  // a restart is a new game, which may be given up again
    EXPECT_FALSE(DemoRecord::UsedThisGame());
}

// + and − while the demo plays show the pace for a moment, and say when it is already at the end.
TEST_F(WinStatusTest, demoPace_isShownForAMoment_andTheEndsSaySo) {
    Deal(4, 1);
    Preferences::DemoPace() = 1;
    platform::Runtime::Get().QueueKeyDown({platform::Key::D});
    backend->Step();
    ASSERT_TRUE(Demo::Playing());
    const struct {
        platform::Key key;
        const char* said;
    } presses[] = {{platform::Key::Plus, "Demo pace: fast"},
                   {platform::Key::Plus, "Demo pace: fast (the fastest)"},
                   {platform::Key::Minus, "Demo pace: normal"},
                   {platform::Key::Minus, "Demo pace: slow"},
                   {platform::Key::Minus, "Demo pace: slow (the slowest)"}};
    for (const auto& press : presses) {
        platform::Runtime::Get().QueueKeyDown({press.key});
        backend->Step();
        backend->Step();
        EXPECT_TRUE(Demo::Playing()) << press.said;
        EXPECT_EQ(Demo::PaceNotice(), press.said);
        EXPECT_EQ(Label("CoachNotice"), press.said);
    }
    backend->RunSeconds(static_cast<float>(Demo::PaceShownSeconds) + 0.1f);
    EXPECT_EQ(Demo::PaceNotice(), "");
    EXPECT_EQ(Preferences::DemoPace(), 0);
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
        ASSERT_TRUE(DemoRecord::UsedThisGame());
        deal();
        EXPECT_FALSE(Demo::Playing());
        EXPECT_FALSE(DemoRecord::UsedThisGame());
    }
}

TEST_F(WinStatusTest, anUndecidedTable_showsThinkingDimmed_thenThinking_thenCantTell) {
    // Budgets far below what the hard deal needs, so that every search ends undecided.
    SolverLink::FirstSeconds() = 0.1;
    SolverLink::ExtraSeconds() = 0.3;
    Deal(1, 1);
    ASSERT_EQ(WinStatus::Text(), "Can be won");
    auto* label = platform::Runtime::Get()
                      .scene()
                      .Find("WinStatusLabel")
                      ->GetComponent<platform::TextLabel>();
    const float alpha = label->color.a;

    // Four suits, deal 3: the finder needs more than ten seconds for it.
    const solver::Position hard = solver::DealPosition(3, 4);
    LayOut(hard, 4);
    backend->Step();
    EXPECT_TRUE(SolverLink::Waiting());
    EXPECT_EQ(Label("WinStatusLabel"), "Thinking…");
    EXPECT_LT(label->color.a, alpha);
    backend->Steps(static_cast<int>(WinStatus::ThinkingDelay * 60) + 2);
    EXPECT_EQ(Label("WinStatusLabel"), "Thinking…");
    EXPECT_EQ(label->color.a, alpha);

    // The searches go on while the player is idle, each longer, up to the cap; then it says so.
    Think();
    EXPECT_FALSE(SolverLink::Waiting());
    EXPECT_TRUE(SolverLink::Undecided());
    EXPECT_GE(SolverLink::SearchedSeconds(), 0.3);
    EXPECT_LE(SolverLink::SearchedSeconds(), 0.6);
    EXPECT_EQ(Label("WinStatusLabel"), "Can't tell");
    EXPECT_EQ(WinStatus::DemoButtonText(), "No win found in the time allowed");
    backend->Steps(30);
    EXPECT_FALSE(SolverLink::Busy());  // no search any more, however long the player waits

    // Back to a table answered before and to the undecided one: both known at once.
    Deal(1, 1);
    LayOut(hard, 4);
    backend->Step();
    EXPECT_FALSE(SolverLink::Waiting());
    EXPECT_EQ(Label("WinStatusLabel"), "Can't tell");
}

TEST_F(WinStatusTest, aTableLeftWhileSearched_isSearchedOn_andWhatItGotIsKept) {
    SolverLink::FirstSeconds() = 0.3;
    SolverLink::ExtraSeconds() = 0.3;
    Deal(1, 1);
    const solver::Position easy = *solver_bridge::PositionFromTable();
    const solver::Position hard = solver::DealPosition(3, 4);
    LayOut(hard, 4);
    Rest();
    ASSERT_TRUE(SolverLink::Searching());
    // Back to a table answered before (as an undo would): known at once, and the thread goes
    // on with the search it had rather than throwing it away.
    LayOut(easy, 1);
    backend->Step();
    EXPECT_EQ(Label("WinStatusLabel"), "Can be won");
    EXPECT_TRUE(SolverLink::Busy());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (SolverLink::Busy() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        backend->Step();
    }
    // What it got counts for the hard table when the player comes back to it: its short first
    // slice is not searched again, the next search is the full one.
    const int searches = SolverLink::TableSearches();
    LayOut(hard, 4);
    backend->Step();
    EXPECT_GE(SolverLink::SearchedSeconds(), timings::SolverFirstSlice * 0.9);
    Rest();
    EXPECT_EQ(SolverLink::TableSearches(), searches + 1);
    Think();
    EXPECT_EQ(Label("WinStatusLabel"), "Can't tell");
    EXPECT_LE(SolverLink::SearchedSeconds(), 0.9);
    // Undecided: however long the player stays, no search of it again.
    const int all = SolverLink::TableSearches();
    Rest();
    EXPECT_EQ(SolverLink::TableSearches(), all);
}

TEST_F(WinStatusTest, aTable_getsAShortSliceOnceItsCardsLand_andTheFullSearchOnlyAfterItsRest) {
    // A table the solver cannot tell: every move from it needs searches of its own.
    SolverLink::FirstSeconds() = 0.1;
    SolverLink::ExtraSeconds() = 0;
    Deal(1, 1);
    LayOut(solver::DealPosition(3, 4), 4);
    Think();
    ASSERT_TRUE(SolverLink::Undecided());
    std::vector<solver::Move> legal;
    solver_bridge::PositionFromTable()->LegalMoves(legal);
    ASSERT_FALSE(legal.front().IsDeal());
    const int searches = SolverLink::TableSearches();
    ASSERT_TRUE(solver_bridge::PlayMove(legal.front()));
    backend->Step();
    ASSERT_GT(platform::Runtime::Get().animations().CountMoving(), 0);
    EXPECT_TRUE(SolverLink::Waiting());
    EXPECT_EQ(SolverLink::TableSearches(), searches);  // nothing while the cards fly
    backend->Settle();
    backend->Step();
    EXPECT_EQ(SolverLink::TableSearches(), searches + 1);  // the slice, once they have landed
    // Its answer (none: the table is too hard for it) is collected without the runtime's clock
    // moving, so that the rest below is counted in frames alone.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (SolverLink::Searching() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        backend->Step(0);
    }
    ASSERT_TRUE(SolverLink::Waiting());
    // A card held keeps the table from resting; the rest counts from its release.
    const int restFrames = static_cast<int>(timings::SolverRest * 60);
    backend->PressAtTable(6.2f, -3.2f);  // the empty table
    backend->Steps(restFrames + 5);
    EXPECT_EQ(SolverLink::TableSearches(), searches + 1);
    backend->Release();
    backend->Steps(restFrames - 3);
    EXPECT_FALSE(SolverLink::TableRested());
    EXPECT_EQ(SolverLink::TableSearches(), searches + 1);
    EXPECT_EQ(WinStatus::Text(), "Thinking…");
    backend->Steps(5);
    EXPECT_TRUE(SolverLink::TableRested());
    EXPECT_EQ(SolverLink::TableSearches(), searches + 2);
}

TEST_F(WinStatusTest, aMoveOffTheSolution_keepsAWinThatStillServes_andALossStaysALoss) {
    // Moves off the known solution: where the win still serves (as it is, or with the move taken
    // back first) the answer comes at once, and it wins from the new table. Which win the solver
    // finds depends on how fast the machine is, so the test walks along that win until some
    // move off it is answered at once.
    Deal(2, 1);
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    int atOnce = 0;
    for (int along = 0; along < 20 && atOnce == 0; ++along) {
        const std::vector<HintElement> hints = Hint::AllElements();
        const solver::Move next = SolverLink::Solution().front();
        for (const HintElement& hint : hints) {
            const solver::Move move{static_cast<std::uint8_t>(hint.What()->TableNumber()),
                                    static_cast<std::uint8_t>(hint.Where()->TableNumber())};
            if (move == next) continue;
            ASSERT_TRUE(solver_bridge::PlayMove(move));
            backend->Step();
            if (!SolverLink::Waiting()) {
                ++atOnce;
                ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
                EXPECT_TRUE(solver::ReplayWins(*solver_bridge::PositionFromTable(),
                                               SolverLink::Solution()));
            }
            History::Back();
            backend->Settle();
            Think();
            ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
        }
        // One move along the win: the rest of it still wins, known at once.
        ASSERT_TRUE(solver_bridge::PlayMove(next));
        backend->Settle();
        Think();
        ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    }
    EXPECT_GT(atOnce, 0);

    // A proved loss with a move left (the two of clubs between the threes): after the move the
    // table is lost too, known without a search.
    ArrangeTable({"#KH AS", "#KH AH", "#QH 3S", "#QH 3H", "#JH 5S", "#JH 5H", "#10H 7S", "#10H 7H",
                  "#9H 9S", "#9H 2C"},
                 4);
    Think();
    ASSERT_EQ(WinStatus::Text(), "Cannot be won");
    ASSERT_TRUE(solver_bridge::PlayMove({9, 2}));
    backend->Step();
    EXPECT_FALSE(SolverLink::Waiting());
    EXPECT_EQ(WinStatus::Text(), "Cannot be won");
}

TEST_F(WinStatusTest, everyKindOfHelp_countsAsAHintUsed) {
    // B, the first Hint with "Hints know the way", a plain Hint and "Show how to win" each
    // count once in the game's hints used, so that a game won by them is no purist's win.
    struct Case {
        const char* help;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"B",
         [this] {
             platform::Runtime::Get().QueueKeyDown({platform::Key::B});
             backend->Step();
         }},
        {"Hint that knows the way",
         [this] {
             Preferences::HintsKnowTheWay() = true;
             ASSERT_TRUE(backend->ClickButton("HintButton"));
             Preferences::HintsKnowTheWay() = false;
         }},
        {"Hint", [this] { ASSERT_TRUE(backend->ClickButton("HintButton")); }},
        {"Show how to win",
         [this] {
             ButtonsPause();
             ASSERT_TRUE(backend->ClickButton("ShowSolutionButton"));
             backend->Step();
             ASSERT_TRUE(Demo::Playing());
             Demo::Stop();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        Deal(5, 1);
        ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
        ASSERT_TRUE(GameRecorder::InProgress());
        const int before = GameRecorder::InProgress()->hints;
        c.ask();
        ASSERT_TRUE(GameRecorder::InProgress());
        EXPECT_EQ(GameRecorder::InProgress()->hints, before + 1);
    }
}

TEST_F(WinStatusTest, aDealOfTheShippedLists_saysCanBeWonFromTheFirstFrame_movesSearchAsEver) {
    // Four suits, deal 3810 takes the finder seconds; the shipped list knows it is won.
    struct Case {
        int suits;
        std::uint32_t number;
        const char* status;
    } cases[] = {
        {4, 3810, "Can be won"},
        {1, 3, "Can be won"},
        {2, 2, "Can be won"},
        {4, 28, "Thinking…"},  // not on the list: the search decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.suits) + " suits, deal " + std::to_string(c.number));
        DealNumber::Requested() = c.number;
        WindowsMenager::CloseActiveWindow();
        General::InitGame(c.suits);
        backend->Step();
        if (SolverLink::Status() != SolverLink::State::Thinking) continue;  // answered already
        EXPECT_EQ(WinStatus::Text(), c.status);
        EXPECT_EQ(Label("WinStatusLabel"), c.status);
        // A shipped deal's line is never dimmed; a searched one's may be for its first moments,
        // after the answer of the game before (how long depends on the machine's speed).
        if (std::string_view(c.status) == "Can be won") {
            EXPECT_FALSE(WinStatus::Dimmed());
        }
        backend->Settle();
        backend->Step();
        if (SolverLink::Status() != SolverLink::State::Thinking) continue;
        EXPECT_EQ(WinStatus::Text(), c.status);
    }
    // A move off the opening table: what is known of the new table, else the search's say.
    DealNumber::Requested() = 3810;
    NewGame(4);
    backend->Step();
    ASSERT_EQ(WinStatus::Text(), "Can be won");
    ASSERT_FALSE(Hint::AllElements().empty());
    const HintElement& hint = Hint::AllElements().front();
    ASSERT_TRUE(hint.What()->TryMove(hint.Where()));
    backend->Step();
    EXPECT_FALSE(SolverLink::ShippedDeal());
    if (SolverLink::Status() == SolverLink::State::Thinking) {
        EXPECT_EQ(WinStatus::Text(), "Thinking…");
    }
}

TEST_F(WinStatusTest, aTableNotYetAnswered_saysThinking_neverTheVerdictOfTheTableBefore) {
    // Proved lost (too few cards for any suit), then a jump to a table never answered (as
    // Undo or W lands on one): the line must not keep "Cannot be won", dimmed or not.
    ArrangeTable({"#KD 8S 7S", "", "KH", "9S", "KD", "KD", "KD", "KD", "KD", "KD"}, 4);
    Think();
    ASSERT_EQ(WinStatus::Text(), "Cannot be won");
    LayOut(solver::DealPosition(3, 4), 4);
    backend->Step();
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Thinking);
    for (int frame = 0; frame < 40; ++frame) {
        EXPECT_EQ(WinStatus::Text(), "Thinking…") << "frame " << frame;
        EXPECT_EQ(Label("WinStatusLabel"), "Thinking…") << "frame " << frame;
        backend->Step();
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
