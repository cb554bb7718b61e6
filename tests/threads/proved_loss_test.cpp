// SPDX-License-Identifier: GPL-3.0-or-later
// A game is declared over from the frame loop once the solver (on its own thread) has proved
// the table lost and no suggestion and no stock deal are left; the game-over window's Undo
// takes the last step back and the game runs again. Runs under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "cards/playing_card.h"
#include "game/assist/solver_link.h"
#include "game/controller/cards_move.h"
#include "game/controller/general.h"
#include "hints/hint.h"
#include "history/history.h"
#include "platform/runtime.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

namespace {

class ProvedLossTest : public GameTest {
  protected:
    ProvedLossTest() { withSolver = true; }
    // Frames until the solver has answered for the table (bounded for a broken solver).
    void Think() {
        backend->Step();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (SolverLink::Waiting() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            backend->Step();
        }
        backend->Settle();
        backend->Steps(12);  // a window waits a tenth of a second for the cards to rest
    }
    long Heard(const std::string& clip) {
        const auto heard = backend->audio().Heard();
        return std::count(heard.begin(), heard.end(), clip);
    }
};

TEST_F(ProvedLossTest, aProvedLossWithNoSuggestion_opensGameOver_andItsUndoPlaysOn) {
    // 8S 7S onto 9S is the one useful move; after it only useless moves (a King into the empty
    // column) are left, and too few cards lie on the table for any suit: lost.
    ArrangeTable({"#KD 8S 7S", "", "KH", "9S", "KD", "KD", "KD", "KD", "KD", "KD"}, 4);
    Hint::Refresh();
    Think();
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Lost);
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");  // a suggestion is left: play on

    backend->audio().Forget();
    ASSERT_TRUE(CardAt(0, 1)->TryMove(CardAt(3)));
    Think();
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "GameOver");
    EXPECT_EQ(Heard("game-over"), 1);
    EXPECT_EQ(platform::Runtime::Get().timeScale(), 0);

    ASSERT_TRUE(backend->ClickButton("UndoStepButton"));  // the window's own Undo
    Think();
    EXPECT_EQ(WindowsMenager::ActiveWindowName(), "");
    EXPECT_GT(platform::Runtime::Get().timeScale(), 0);
    EXPECT_EQ(ColumnText(0), "#KD 8S 7S");  // the step is taken back
    EXPECT_EQ(Heard("game-over"), 1);       // not declared again on the way back
    EXPECT_TRUE(History::StepsHistory().empty());
}

TEST_F(ProvedLossTest, theLastUsefulMove_endsTheGame_whetherDraggedTappedOrPlayed) {
    // A tap-to-move (tap the run, then the target) must leave no drag state behind, or the
    // loss check waits for a drag that never ends.
    struct Case {
        const char* way;
        std::function<void()> move;
    };
    const Case cases[] = {
        {"played", [] { ASSERT_TRUE(CardAt(0, 1)->TryMove(CardAt(3))); }},
        {"tapped",
         [this] {
             Tap(CardAt(0, 1));
             Tap(CardAt(3));
         }},
        {"dragged",
         [this] {
             const platform::Vector3 to = CardAt(3)->CardPosition();
             Drag(CardAt(0, 1), to.x, to.y - 0.3f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        StartProgram();
        ArrangeTable({"#KD 8S 7S", "", "KH", "9S", "KD", "KD", "KD", "KD", "KD", "KD"}, 4);
        Hint::Refresh();
        Think();
        ASSERT_EQ(SolverLink::Status(), SolverLink::State::Lost);
        c.move();
        Think();
        EXPECT_EQ(ColumnText(3), "9S 8S 7S");
        EXPECT_FALSE(CardsMove::SomeCardIsDraging());
        EXPECT_EQ(WindowsMenager::ActiveWindowName(), "GameOver");
    }
}

}  // namespace
