// SPDX-License-Identifier: GPL-3.0-or-later
// The coach with the solver's threads: back to where the game could be won on crafted one-suit
// tables whose answer is known (a move that loses the game, a deal that loses it), the counters
// after going back, Redo after it, the budget running out; and the best move followed to a win.
#include "game/assist/win_back.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/best_move.h"
#include "game/assist/coach.h"
#include "game/assist/solver_bridge.h"
#include "game/assist/solver_link.h"
#include "game/assist/win_status.h"
#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "game/game.h"
#include "hints/hint.h"
#include "history/history.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "save/preferences.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/time_menager.h"
#include "solver/worker.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

namespace {

// One suit, six suits removed: moving the King of column 4 into the empty column 6 loses the
// game (the solver proves it); before that move it can be won.
const std::vector<std::string> MoveLoses = {"7S 6S 8S 6S 3S", "2S KS", "AS",           "QS 5S KS",
                                            "4S 2S 5S",       "",      "10S 9S 3S 7S", "#4S #9S JS",
                                            "8S 10S AS",      "#QS JS"};
// One suit, six suits removed, one deal left: dealing now loses the game.
const std::vector<std::string> DealLoses = {"9S", "4S",        "#AS 7S", "4S 2S KS 2S", "#9S 5S",
                                            "",   "#KS JS 6S", "",       "10S",         "#JS 6S"};
const std::vector<std::string> DealLosesStock = {"QS 8S 3S 5S 8S AS 3S 10S 7S QS"};

class WinBackTest : public GameTest {
  protected:
    WinBackTest() { withSolver = true; }

    // Frames until `done` holds (the searches asked for here end in seconds; the bound only
    // keeps a broken search from hanging the test).
    template <class Done>
    bool StepUntil(Done done, double seconds = 90) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            backend->Step();
        }
        backend->Step();
        return true;
    }
    bool Think() {
        backend->Step();
        return StepUntil([] { return !SolverLink::Waiting(); });
    }
    // The removed suits of the crafted tables: their Kings on the piles, as the game keeps them.
    static void RemoveSuits(int count, int suit) {
        for (int i = 0; i < count; ++i) {
            auto* king = General::Own(new PlayingCard(suit, 13, "PikK"));
            king->IsGather = true;
            // Before the placeholders, which stay the list's last ten entries.
            General::Cards().pop_back();
            General::Cards().insert(General::Cards().end() - 10, king);
        }
        PlayingCard::GatherCounter() = count;
        Game::Current().changes.Tell(GameChange::TableChanged);  // as a removal tells it
    }
    void Arrange(const std::vector<std::string>& columns,
                 const std::vector<std::string>& stock = {}) {
        ArrangeTable(columns, 1, stock);
        RemoveSuits(6, 4);
        Hint::Refresh();
        solver::Position expected = solver::Position::FromText(columns, stock);
        for (int i = 0; i < 6; ++i) expected.AddRemovedSuit(4);
        const std::optional<solver::Position> table = solver_bridge::PositionFromTable();
        ASSERT_TRUE(table.has_value());
        ASSERT_EQ(*table, expected) << table->Text();
    }
    // The crafted table's losing move played with the status switched off, so that nothing is
    // known of the table before it (nor of the one after); returns the table before.
    solver::Position PlayTheLosingMoveUnanswered() {
        SolverLink::Enabled() = false;
        Arrange(MoveLoses);
        backend->Step();
        const solver::Position before = *solver_bridge::PositionFromTable();
        EXPECT_TRUE(solver_bridge::PlayMove({3, 5}));
        backend->Settle();
        SolverLink::Enabled() = true;
        return before;
    }
    void Key(platform::Key key, bool ctrl = false) {
        platform::Runtime::Get().QueueKeyDown({key, ctrl, false});
        backend->Step();
    }
    static bool OutlineShown(const char* name) {
        platform::GameObject* o = platform::Runtime::Get().scene().Find(name);
        return o && o->GetComponent<platform::SpriteRenderer>()->enabled;
    }
    // An object of the scene by name, shown or not.
    static platform::GameObject* FindAny(const std::string& name) {
        for (platform::GameObject* o : platform::Runtime::Get().scene().Objects())
            if (o->name() == name) return o;
        return nullptr;
    }
    static bool Answered() { return WinBack::Settled(); }
};

TEST_F(WinBackTest, aMoveThatLoses_goesBackOneStep_namedAndOutlined_countedAsAnUndo_andRedoable) {
    Arrange(MoveLoses);
    ASSERT_TRUE(Think());
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    backend->Step();  // the coach notes the answer for this table
    const solver::Position before = *solver_bridge::PositionFromTable();

    ASSERT_TRUE(solver_bridge::PlayMove({3, 5}));
    backend->Settle();
    ASSERT_TRUE(Think());
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Lost);
    ASSERT_TRUE(StepUntil(Answered));
    EXPECT_EQ(WinBack::Status(), WinBack::State::Found);
    EXPECT_EQ(WinBack::FoundDepth(), 0);
    EXPECT_TRUE(WinBack::Offered());
    // No useful move is left either: the game is over, and its window offers the way back.
    backend->Settle();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "GameOver");
    backend->Step();
    platform::GameObject* button = FindAny("BackToWinnableTableButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());  // the table's own is not shown behind a window

    const int moves = MovesMenager::Value(), points = PointsMenager::Value();
    ASSERT_TRUE(backend->ClickButton("BackToWinnableButton"));
    backend->Settle();
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
    EXPECT_EQ(*solver_bridge::PositionFromTable(), before);
    EXPECT_TRUE(History::StepsHistory().empty());
    EXPECT_EQ(History::RedoSteps().size(), 1u);
    EXPECT_EQ(MovesMenager::Value(), moves + 1);    // as one Undo counts
    EXPECT_EQ(PointsMenager::Value(), points - 1);  // and costs
    const std::optional<WinBack::LostMove> lost = WinBack::Lost();
    ASSERT_TRUE(lost.has_value());
    EXPECT_EQ(lost->step, 1);
    EXPECT_EQ(lost->text, "This move lost the game: K♠ from column 4 into the empty column 6");
    backend->Step();
    EXPECT_TRUE(OutlineShown("LostMoveOutline"));
    EXPECT_TRUE(OutlineShown("LostMoveTargetOutline"));
    EXPECT_EQ(platform::Runtime::Get()
                  .scene()
                  .Find("CoachNotice")
                  ->GetComponent<platform::TextLabel>()
                  ->text,
              lost->text);
    EXPECT_FALSE(button->activeSelf());  // the table can be won again

    // Redo brings the step back; the naming ends with it.
    Key(platform::Key::Y, true);
    backend->Settle();
    EXPECT_EQ(History::StepsHistory().size(), 1u);
    EXPECT_FALSE(WinBack::Lost().has_value());
    EXPECT_FALSE(OutlineShown("LostMoveOutline"));
}

TEST_F(WinBackTest, aDealThatLoses_isNamedAsTheDeal_theStockOutlined) {
    Arrange(DealLoses, DealLosesStock);
    ASSERT_TRUE(Think());
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    backend->Step();
    ASSERT_TRUE(solver_bridge::PlayMove(solver::Move::Deal()));
    backend->Settle();
    ASSERT_TRUE(Think());
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Lost);
    // Pressed before the answer is there: it goes back once it comes, the frame loop on.
    ASSERT_TRUE(WinBack::Offered());
    backend->Step();
    ASSERT_NE(FindAny("BackToWinnableTableButton"), nullptr);
    EXPECT_TRUE(FindAny("BackToWinnableTableButton")->activeSelf());
    Key(platform::Key::W);
    if (!WinBack::Lost()) {
        EXPECT_EQ(Coach::Notice(), WinBack::SearchingText);
    }
    ASSERT_TRUE(StepUntil([] { return WinBack::Lost().has_value() || Answered(); }));
    backend->Settle();
    ASSERT_TRUE(WinBack::Lost().has_value());
    EXPECT_EQ(WinBack::Lost()->text, "This deal lost the game");
    EXPECT_TRUE(WinBack::Lost()->move.IsDeal());
    EXPECT_EQ(AddCards::licz(), 0);  // the deal is back in the stock
    backend->Step();
    EXPECT_TRUE(OutlineShown("LostMoveOutline"));  // round the stock
    EXPECT_FALSE(OutlineShown("LostMoveTargetOutline"));
}

TEST_F(WinBackTest, positionsTheLiveStatusNeverAnswered_areSearchedOnTheCoachsThread) {
    PlayTheLosingMoveUnanswered();
    ASSERT_TRUE(Think());
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Lost);
    ASSERT_TRUE(StepUntil(Answered));
    EXPECT_EQ(WinBack::Status(), WinBack::State::Found);
    EXPECT_EQ(WinBack::FoundDepth(), 0);
    EXPECT_GE(WinBack::AnswerSeconds(), 0);
}

TEST_F(WinBackTest, aPositionTheStatusAnsweredAfterItWasLeft_isNotSearchedAgain) {
    const solver::Position before = PlayTheLosingMoveUnanswered();
    // Its answer comes after the player moved on, as a search of a left table ends.
    solver::WorkerSettings settings;
    settings.idlePriority = false;
    const solver::Answer answer = solver::SolvePosition(before, settings);
    ASSERT_EQ(answer.verdict, solver::Verdict::Won);
    SolverLink::Learn(before, SolverLink::State::Winnable, answer.solution);
    ASSERT_TRUE(Think());
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Lost);
    ASSERT_TRUE(StepUntil(Answered));
    EXPECT_EQ(WinBack::Status(), WinBack::State::Found);
    EXPECT_EQ(WinBack::FoundDepth(), 0);
    EXPECT_EQ(WinBack::Searches(), 0);
}

TEST_F(WinBackTest, aPositionTheWayBackSearched_isNeverSearchedAgain_byItOrByTheStatus) {
    PlayTheLosingMoveUnanswered();
    ASSERT_TRUE(Think());
    ASSERT_TRUE(StepUntil(Answered));
    ASSERT_EQ(WinBack::FoundDepth(), 0);
    ASSERT_EQ(WinBack::Searches(), 1);
    const int statusSearches = SolverLink::TableSearches();
    // Undo to the position searched, then the losing move again: both answered at once, and the
    // way back settles again without a search.
    WindowsMenager::CloseActiveWindow();
    TimeMenager::ResumeTimer();
    History::Back();
    backend->Settle();
    backend->Step();
    EXPECT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    ASSERT_TRUE(solver_bridge::PlayMove({3, 5}));
    backend->Settle();
    ASSERT_TRUE(Think());
    EXPECT_EQ(SolverLink::Status(), SolverLink::State::Lost);
    ASSERT_TRUE(StepUntil(Answered));
    EXPECT_EQ(WinBack::FoundDepth(), 0);
    EXPECT_EQ(WinBack::Searches(), 1);
    EXPECT_EQ(SolverLink::TableSearches(), statusSearches);
}

TEST_F(WinBackTest, theTableGoneBackTo_saysCanBeWonAtOnce_fromTheCoachsOwnSearch) {
    PlayTheLosingMoveUnanswered();  // the status never answered for the table gone back to
    ASSERT_TRUE(Think());
    ASSERT_EQ(WinStatus::Text(), "Cannot be won");
    ASSERT_TRUE(StepUntil(Answered));
    ASSERT_EQ(WinBack::Status(), WinBack::State::Found);
    Key(platform::Key::W);
    ASSERT_TRUE(History::StepsHistory().empty());  // gone back
    // From the first frame after: the verdict of the table on the screen, not the last one.
    for (int frame = 0; frame < 40; ++frame) {
        EXPECT_EQ(SolverLink::Status(), SolverLink::State::Winnable) << "frame " << frame;
        EXPECT_EQ(WinStatus::Text(), "Can be won") << "frame " << frame;
        EXPECT_FALSE(WinStatus::Dimmed()) << "frame " << frame;
        backend->Step();
    }
}

TEST_F(WinBackTest, aStepNotProvedToLose_isNotBlamed_theStepsBackAreSaid) {
    // The table before the losing deal is known to be won from; the search is given no time,
    // so the table after the deal is not proved lost: going back blames no step and says how
    // far it went.
    Arrange(DealLoses, DealLosesStock);
    ASSERT_TRUE(Think());
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    backend->Step();  // the coach notes the answer for this table
    const solver::Position known = *solver_bridge::PositionFromTable();
    SolverLink::Enabled() = false;
    ASSERT_TRUE(solver_bridge::PlayMove(solver::Move::Deal()));
    backend->Settle();
    std::vector<solver::Move> legal;
    solver_bridge::PositionFromTable()->LegalMoves(legal);
    ASSERT_FALSE(legal.empty());
    ASSERT_TRUE(solver_bridge::PlayMove(legal.front()));
    backend->Settle();
    WinBack::Limits().totalSeconds = 0;
    SolverLink::Enabled() = true;
    ASSERT_TRUE(Think());
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Lost);
    ASSERT_TRUE(StepUntil(Answered));
    ASSERT_EQ(WinBack::Status(), WinBack::State::Found);
    ASSERT_EQ(WinBack::FoundDepth(), 0);
    Key(platform::Key::W);
    backend->Settle();
    EXPECT_EQ(*solver_bridge::PositionFromTable(), known);
    ASSERT_TRUE(WinBack::Lost().has_value());
    EXPECT_FALSE(WinBack::Lost()->proved);
    EXPECT_EQ(WinBack::Lost()->text, "Went back 2 steps to where a win is known");
    backend->Step();
    EXPECT_FALSE(OutlineShown("LostMoveOutline"));
    EXPECT_FALSE(OutlineShown("LostMoveTargetOutline"));
}

TEST_F(WinBackTest, goingBackFarther_asksFirst_NoStays_YesGoesBack) {
    WinBack::AskAbove() = 0;  // so that the one step of the crafted table is "far"
    Arrange(MoveLoses);
    ASSERT_TRUE(Think());
    backend->Step();
    const solver::Position before = *solver_bridge::PositionFromTable();
    ASSERT_TRUE(solver_bridge::PlayMove({3, 5}));
    backend->Settle();
    ASSERT_TRUE(Think());
    ASSERT_TRUE(StepUntil(Answered));
    const solver::Position lost = *solver_bridge::PositionFromTable();
    WindowsMenager::CloseActiveWindow();  // the game-over window: W from the table
    TimeMenager::ResumeTimer();
    ASSERT_EQ(WinBack::StepsBack(), 1);
    Key(platform::Key::W);
    ASSERT_EQ(WindowsMenager::ActivePopUpName(), "SureForBackToWinnable");
    backend->Steps(5);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");     // the question is not covered over
    EXPECT_EQ(*solver_bridge::PositionFromTable(), lost);  // nothing moved yet
    ASSERT_TRUE(backend->ClickButton("NoButton"));
    EXPECT_EQ(WindowsMenager::ActivePopUpName(), "");
    EXPECT_EQ(*solver_bridge::PositionFromTable(), lost);
    Key(platform::Key::W);
    ASSERT_EQ(WindowsMenager::ActivePopUpName(), "SureForBackToWinnable");
    ASSERT_TRUE(backend->ClickButton("YesButton"));
    backend->Settle();
    EXPECT_EQ(WindowsMenager::ActivePopUpName(), "");
    EXPECT_EQ(*solver_bridge::PositionFromTable(), before);
}

TEST_F(WinBackTest, theBudgetRunningOut_saysSo_andLeavesTheTable) {
    PlayTheLosingMoveUnanswered();
    WinBack::Limits().totalSeconds = 0;  // no time at all for the earlier positions
    ASSERT_TRUE(Think());
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Lost);
    ASSERT_TRUE(StepUntil(Answered));
    EXPECT_EQ(WinBack::Status(), WinBack::State::NoneInTime);
    const solver::Position lost = *solver_bridge::PositionFromTable();
    const int moves = MovesMenager::Value();
    backend->Settle();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "GameOver");
    backend->Step();
    platform::GameObject* button = nullptr;
    for (platform::GameObject* o : WindowsMenager::_ActiveWindow().get()->Hierarchy())
        if (o->name() == "BackToWinnableButton") button = o;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->GetComponent<platform::Button>()->interactable);
    EXPECT_EQ(button->GetComponent<platform::TextLabel>()->text, WinBack::NoneInTimeText);
    Key(platform::Key::W);  // nothing to go back to: the window stays
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "GameOver");
    EXPECT_EQ(WinBack::Press(), WinBack::NoneInTimeText);
    EXPECT_EQ(*solver_bridge::PositionFromTable(), lost);
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_FALSE(WinBack::Lost().has_value());
}

TEST_F(WinBackTest, aTableThatCanBeWon_offersNoWayBack) {
    Arrange(MoveLoses);
    ASSERT_TRUE(Think());
    backend->Step();
    EXPECT_FALSE(WinBack::Offered());
    EXPECT_EQ(WinBack::Press(), WinBack::NothingLostText);
    ASSERT_NE(FindAny("BackToWinnableTableButton"), nullptr);
    EXPECT_FALSE(FindAny("BackToWinnableTableButton")->activeSelf());
}

TEST_F(WinBackTest, theBestMove_followedEveryTime_winsTheDeal) {
    DealNumber::Requested() = 3;
    NewGame(1);
    Preferences::HintsKnowTheWay() = true;
    ASSERT_TRUE(Think());
    ASSERT_TRUE(BestMove::Known().has_value());
    // "Hints know the way": the first Hint shows the best move.
    const solver::Move best = *BestMove::Known();
    ASSERT_TRUE(backend->ClickButton("HintButton"));
    if (best.IsDeal()) {
        EXPECT_TRUE(AddCards::NextStockCard()->selected());
    } else {
        ASSERT_TRUE(Hint::SomeElementActive());
        EXPECT_EQ(Hint::GetElement(Hint::index())->What(), General::Board()[best.from]);
        EXPECT_EQ(Hint::GetElement(Hint::index())->Where(), General::Board()[best.to]);
    }
    // B shows it each time; playing what it shows wins.
    for (int step = 0; step < 500 && General::ChosenGame() > 0; ++step) {
        ASSERT_TRUE(Think());
        ASSERT_TRUE(BestMove::Known().has_value()) << "step " << step;
        const solver::Move move = *BestMove::Known();
        Key(platform::Key::B);
        if (move.IsDeal()) {
            ASSERT_TRUE(AddCards::NextStockCard()->selected());
            ASSERT_TRUE(solver_bridge::PlayMove(move));
        } else {
            ASSERT_TRUE(Hint::SomeElementActive());
            const HintElement* e = Hint::GetElement(Hint::index());
            ASSERT_TRUE(e->What()->TryMove(e->Where()));
        }
        backend->Settle();
    }
    EXPECT_EQ(PlayingCard::GatherCounter(), 8);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "WinGame");
}

}  // namespace
