// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/cards_move.h"
#include "game/controller/general.h"
#include "hints/hint.h"
#include "log/debug.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/statistics.h"
#include "scoring/time_menager.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

// Plays the table with the pointer as a player would, by tap and by drag, and checks where the
// cards end up, which card is chosen and what is highlighted. Each test lays out its columns from
// the bottom card to the top one, with "#" for a face-down card, then sends presses through the
// backend, which steps the frames. CardAt counts from the top: in "#9D 6S 5S", CardAt(0) is 5S and
// CardAt(0, 1) is 6S. The chosen card, the hints, the scores and the clock are shared by the whole
// game, so a test sets the ones it depends on before it presses.
class InputTest : public GameTest {
  protected:
    // Read anew at each call, so after a move it gives the column's new place and not the one from
    // the layout.
    platform::Vector3 TopOf(int column) {
        return General::Board()[static_cast<size_t>(column)]->CardPosition();
    }
};

TEST_F(InputTest, tapToMove) {
    ArrangeTable({"#9D 6S 5S", "6H"});
    PlayingCard* six = CardAt(0, 1);
    Tap(six);
    ASSERT_EQ(General::ChosenCard(), six);
    EXPECT_TRUE(CardAt(0)->selected());  // the whole run from the pressed card up
    EXPECT_EQ(CardAt(0)->ActiveObject->localScale(), General::chosenScale);
    // 9D lies under the pressed card and face down, so it is no part of the run.
    EXPECT_FALSE(CardAt(0, 2)->selected());
}

TEST_F(InputTest, tapToMove_ontoALegalColumn_movesAndDeselects) {
    ArrangeTable({"#9D 6S 5S", "7H"});
    // 5S alone could not go onto 7H; the move is legal only because the run starts at 6S.
    Tap(CardAt(0));  // 5S: its run is 6S 5S
    Tap(CardAt(1));
    EXPECT_EQ(ColumnText(1), "7H 6S 5S");
    EXPECT_EQ(ColumnText(0), "9D");
    EXPECT_EQ(General::ChosenCard(), nullptr);
    backend->Settle();
    // Walks both columns from the top card down the before links. The walk ends at the first
    // element whose Value is not above 0, so 9D, left behind in column 0, is checked as well as
    // the three cards of column 1.
    for (int c = 0; c < 2; ++c)
        for (PlayingCard* card = CardAt(c); card->Value() > 0; card = card->before) {
            EXPECT_FALSE(card->selected());
            EXPECT_EQ(card->ActiveObject->localScale(), General::normalScale);
        }
}

TEST_F(InputTest, dragAndDrop_ontoALegalColumn) {
    ArrangeTable({"#9D 6S 5S", "7H", "KC"});
    // The drop is 0.2 to the side of the target's place and 0.5 below it: a run need not be let go
    // exactly over the card.
    Drag(CardAt(0, 1), TopOf(1).x + 0.2f, TopOf(1).y - 0.5f);
    EXPECT_EQ(ColumnText(1), "7H 6S 5S");
    EXPECT_EQ(General::ChosenCard(), nullptr);
    EXPECT_FALSE(CardsMove::SomeCardIsDraging());
}

TEST_F(InputTest, dragFollowsThePointer_atDepthMinus8_withTheRunHangingAtFullSpacing) {
    ArrangeTable({"#9D 6S 5S", "7H"});
    PlayingCard* five = CardAt(0);
    const platform::Vector3 start = five->CardPosition();
    backend->PressAtTable(start.x, start.y);
    backend->Step();  // the first drag step only records the pointer: no displacement yet
    EXPECT_NEAR(five->ActiveObject->position().x, start.x, 1e-5f);
    EXPECT_NEAR(five->ActiveObject->position().y, start.y, 1e-5f);
    // The run moves by the pointer's displacement since the recorded point, so one unit right and
    // half a unit down must show up unchanged in the card's position.
    backend->MoveAtTable(start.x + 1, start.y - 0.5f);
    const platform::Vector3 at = five->ActiveObject->position();
    EXPECT_NEAR(at.x, start.x + 1, 1e-3f);
    EXPECT_NEAR(at.y, start.y - 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(at.z, -8);
    // The press was on 5S, yet 6S is carried too: it hangs 0.43 above 5S and at depth -7.99
    // against -8, so the two never share a depth.
    const platform::Vector3 six = CardAt(0, 1)->ActiveObject->position();
    EXPECT_NEAR(six.y - at.y, 0.43f, 1e-4f);
    EXPECT_NEAR(six.z - at.z, 0.01f, 1e-4f);
    backend->Release();
}

TEST_F(InputTest, releaseOverOwnColumnBetweenColumnsOrIllegalTarget_leavesTheRunSelectedInPlace) {
    // In order: over the run's own column, at x = -4.85 between two columns, and over column 1,
    // whose 9H cannot take 6S.
    const float targets[][2] = {{-5.4f, 0}, {-4.8f - 0.05f, -1.5f}, {-4.2f, 0.5f}};
    for (const auto& target : targets) {
        // Laid out again for each target, because a refused drop leaves its run selected and that
        // would change what the next press does.
        ArrangeTable({"#9D 6S 5S", "9H"});
        PlayingCard* five = CardAt(0);
        Drag(CardAt(0, 1), target[0], target[1]);
        SCOPED_TRACE(target[0]);
        EXPECT_EQ(ColumnText(0), "#9D 6S 5S");
        // A refused drop ends like a tap: the pressed 6S stays chosen, with 5S selected along with
        // it.
        EXPECT_EQ(General::ChosenCard(), CardAt(0, 1));
        EXPECT_EQ(five->ActiveObject->position(), five->CardPosition());
        EXPECT_TRUE(five->selected());
    }
}

TEST_F(InputTest, pressOnAnotherColumnThatCannotTakeTheRun_reselects_andLogsWybrano) {
    ArrangeTable({"#9D 6S 5S", "9C", "#2D 4H 8D"});
    Debug::isDebugBuild = true;
    std::vector<std::string> lines;
    // The sink keeps each text without its level. The search below compares whole entries, so the
    // line must be exactly "Wybrano " and the card's text.
    platform::Console::SetSink(
        [&](platform::ConsoleLevel, const std::string& text) { lines.push_back(text); });
    Tap(CardAt(0));
    Tap(CardAt(1));
    EXPECT_EQ(General::ChosenCard(), CardAt(1));
    EXPECT_TRUE(CardAt(1)->selected());
    EXPECT_FALSE(CardAt(0)->selected());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Wybrano " + CardAt(1)->ToString()),
              lines.end());
    // A shaded card there, when the move is refused, clears the selection.
    Tap(CardAt(2, 1));  // 4H lies under 8D: shaded
    // The chosen 9C cannot go onto column 2, and the shaded 4H cannot be chosen in its place, so
    // nothing stays chosen.
    EXPECT_EQ(General::ChosenCard(), nullptr);
}

TEST_F(InputTest, withNothingChosen_faceDownShadedCardsAndPlaceholdersAreNotSelected) {
    // 4H and 8D form no run, so of this column only 8D can be picked up.
    ArrangeTable({"#9D 4H 8D", ""});
    Tap(CardAt(0, 2));  // face down
    EXPECT_EQ(General::ChosenCard(), nullptr);
    Tap(CardAt(0, 1));  // shaded
    EXPECT_EQ(General::ChosenCard(), nullptr);
    TapAt(-4.2f, 1);  // the empty column's placeholder
    EXPECT_EQ(General::ChosenCard(), nullptr);
    // Pressing the chosen card's own column again clears the selection.
    Tap(CardAt(0));
    EXPECT_EQ(General::ChosenCard(), CardAt(0));
    Tap(CardAt(0));
    EXPECT_EQ(General::ChosenCard(), nullptr);
}

TEST_F(InputTest, tableAndPlaceholderPresses) {
    ArrangeTable({"KS QS", "", "KH", "JD"});
    // A chosen run goes into an empty column when its placeholder is tapped.
    Tap(CardAt(0));
    // The tap was on QS, but the whole run KS QS goes into the empty column.
    TapAt(-4.2f, 1);
    EXPECT_EQ(ColumnText(1), "KS QS");
    // The empty table clears the selection and the hint highlight.
    Tap(CardAt(1));
    // Without a chosen card here, the null check after the tap on the table would prove nothing.
    // The same holds for the hint below.
    ASSERT_NE(General::ChosenCard(), nullptr);
    Hint::Refresh();
    Hint::Show();
    ASSERT_TRUE(Hint::SomeElementActive());
    TapAt(0, -3);
    EXPECT_EQ(General::ChosenCard(), nullptr);
    EXPECT_FALSE(Hint::SomeElementActive());
}

TEST_F(InputTest, pressesAreIgnoredWhileTheClockIsStopped) {
    ArrangeTable({"#9D 6S 5S", "7H"});
    Hint::Refresh();
    Hint::Show();
    ASSERT_TRUE(Hint::SomeElementActive());
    // Time scale 0 is the state the game is in behind an open window.
    platform::Runtime::Get().SetTimeScale(0);
    Tap(CardAt(0));
    EXPECT_EQ(General::ChosenCard(), nullptr);
    EXPECT_TRUE(Hint::SomeElementActive());  // not even the hint is cleared
    // The same tap works once the clock runs, which shows that the stopped clock alone held it
    // back.
    platform::Runtime::Get().SetTimeScale(1);
    Tap(CardAt(0));
    ASSERT_EQ(General::ChosenCard(), CardAt(0));
    platform::Runtime::Get().SetTimeScale(0);
    // With the clock running, the first tap would move 6S 5S onto 7H and the second would clear
    // the selection.
    Tap(CardAt(1));
    TapAt(0, -3);
    EXPECT_EQ(ColumnText(1), "7H");
    EXPECT_EQ(General::ChosenCard(), CardAt(0));
}

TEST_F(InputTest, aWholeGameIsWonByDragsAlone_andTheWinIsDeclaredOnce) {
    const std::string kingToTwo = "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S";
    // Eight columns of twelve cards and eight aces make 104, the full two packs, so each ace
    // completes one suit and the eighth wins.
    ArrangeTable({kingToTwo, kingToTwo, kingToTwo, kingToTwo, kingToTwo, kingToTwo, kingToTwo,
                  kingToTwo, "AS AS AS AS", "AS AS AS AS"},
                 1);
    // Drops the sounds heard so far, so that the counts at the end cover the drags alone.
    backend->audio().Forget();
    for (int c = 0; c < 8; ++c) {
        // Columns 0 to 3 are served from column 8 and 4 to 7 from column 9; each drag uncovers the
        // next ace.
        PlayingCard* ace = CardAt(c < 4 ? 8 : 9);
        Drag(ace, TopOf(c).x, TopOf(c).y);
        backend->Settle();
        EXPECT_EQ(PlayingCard::GatherCounter(), c + 1);
    }
    EXPECT_EQ(General::ChosenGame(), -1);
    EXPECT_EQ(Statistics::OneSuit()->GamesWon, 1);
    const auto heard = backend->audio().Heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "winfanfare"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "kingtoaceonplace"), 8);
}

TEST_F(InputTest, wonGame_takesNoPressWhileItsLastSuitFlies_andTheWinWindowShowsItsResults) {
    const std::string kingToTwo = "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S";
    // 5S can go onto 6S and the stock holds a deal, so the hint, the stock press and the
    // tap-to-move below would each have something to do.
    ArrangeTable({kingToTwo, "AS", "5S", "6S"}, 1, {"9S 9S 9S 9S 9S 9S 9S 9S 9S 9S"});
    // Seven suits count as gathered already, so the one completed here is the eighth.
    PlayingCard::GatherCounter() = 7;
    Drag(CardAt(1), TopOf(0).x, TopOf(0).y);  // the winning move
    ASSERT_EQ(General::ChosenGame(), -1);
    ASSERT_EQ(Statistics::OneSuit()->GamesWon, 1);
    const int points = PointsMenager::Value(), moves = MovesMenager::Value();
    const std::string time = TimeMenager::GetGameTime();
    std::vector<std::string> table;
    for (int c = 0; c < 10; ++c) table.push_back(ColumnText(c));

    // In the same frames, before the win window shows: undo, hint, pause, the stock, a card
    // and a tap-to-move, all dispatched in one frame.
    platform::Runtime& rt = platform::Runtime::Get();
    for (const char* name : {"UndoButton", "HintButton", "PauseButton"})
        rt.PressButton(*rt.scene().Find(name)->GetComponent<platform::Button>());
    for (const platform::Vector3& at :
         {AddCards::NextStockCard()->CardPosition(), TopOf(2), TopOf(3)}) {
        // No frame is stepped between the presses, so the single Step below handles them together
        // with the buttons.
        rt.QueuePointerDown(backend->ScreenPointOf(at));
        rt.QueuePointerUp();
    }
    backend->Step();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "WinGame");
    // The window is active but not yet in its place, so it is not the window on screen that keeps
    // the presses off.
    ASSERT_NE(WindowsMenager::_ActiveWindow()->position(), WindowsMenager::VisiblePosition);
    std::vector<std::string> after;
    for (int c = 0; c < 10; ++c) after.push_back(ColumnText(c));
    EXPECT_EQ(after, table);
    // Seven set above plus the one just completed; an undo would have taken it back.
    EXPECT_EQ(PlayingCard::GatherCounter(), 8);
    EXPECT_EQ(AddCards::licz(), 0);
    EXPECT_EQ(General::ChosenCard(), nullptr);
    EXPECT_FALSE(Hint::SomeElementActive());
    EXPECT_EQ(MovesMenager::Value(), moves);
    EXPECT_EQ(PointsMenager::Value(), points);

    backend->Settle();
    backend->RunSeconds(0.2f);
    platform::GameObject* window = WindowsMenager::_ActiveWindow().get();
    ASSERT_EQ(WindowsMenager::ActiveWindowName(), "WinGame");
    EXPECT_EQ(window->position(), WindowsMenager::VisiblePosition);
    // Looks inside the win window only, so a label of the same name elsewhere in the scene cannot
    // be read by mistake.
    auto text = [&](const char* name) {
        return window->FindInHierarchy(name)->GetComponent<platform::TextLabel>()->text;
    };
    // The results must be those noted right after the winning move, whatever was pressed and
    // however long the cards flew.
    EXPECT_EQ(text("ScoreValue"), std::to_string(points));
    EXPECT_EQ(text("MovesValue"), std::to_string(moves));
    EXPECT_EQ(text("TimeValue"), time);
    EXPECT_EQ(Statistics::OneSuit()->GamesWon, 1);
}
