// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history of a saved game written to the documented format alone, which records no
// suit removals of its own: the load-time check of the history accepts a move that completed a
// suit as undo recognises it, so that the history is kept.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "cards/playing_card.h"
#include "game/assist/solver_bridge.h"
#include "game/controller/general.h"
#include "game/controller/table_invariants.h"
#include "game/deals/deal_number.h"
#include "history/history.h"
#include "log/debug.h"
#include "platform/console.h"
#include "save/data_file.h"
#include "solver/finder.h"
#include "support/game_fixture.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class HistoryRecordTest : public GameTest {
  protected:
    std::string GamePath() const { return dataDir.str() + "/game.xml"; }
    // A fresh process on the same files; its error lines are collected in errors.
    void Restart() {
        errors.clear();
        StartProgram([this] {
            Debug::isDebugBuild = true;
            platform::Console::SetSink(
                [this](platform::ConsoleLevel level, const std::string& text) {
                    if (level == platform::ConsoleLevel::Error) errors.push_back(text);
                });
        });
    }
    std::vector<std::string> errors;
};

}  // namespace

// A file written to the documented format alone names no removal in its undo steps: a move
// that completed a suit is known by its moved card lying in the removed suit, as undo knows
// it. Such a history loads whole, and undo brings the suit back.
TEST_F(HistoryRecordTest,
       aHistoryWithARemovalButNoRemovalRecord_loadsWhole_andUndoBringsTheSuitBack) {
    DealNumber::Requested() = 5;
    NewGame(1);
    const std::optional<solver::Position> start = solver_bridge::PositionFromTable();
    ASSERT_TRUE(start);
    const solver::SearchResult win = solver::FindWin(*start, solver::Budget{});
    ASSERT_EQ(win.verdict, solver::Verdict::Won);
    for (size_t i = 0; i < win.moves.size() && PlayingCard::GatherCounter() == 0; ++i)
        ASSERT_TRUE(solver_bridge::PlayMove(win.moves[i]));
    ASSERT_EQ(PlayingCard::GatherCounter(), 1);
    ASSERT_FALSE(History::StepsHistory().back()->PickedCardsAreAdditional());  // a move removed it
    backend->Settle();
    General::SaveGame();
    data_file::WaitUntilWritten();
    const size_t steps = History::StepsHistory().size();
    std::string text = Read(GamePath());
    const size_t open = text.find("<_Gathered>");
    ASSERT_NE(open, std::string::npos);
    text.erase(open, text.find("</_Gathered>", open) + std::string("</_Gathered>").size() - open);
    ASSERT_EQ(text.find("<_Gathered>"), std::string::npos);
    Write(GamePath(), text);

    Restart();
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    ASSERT_EQ(History::StepsHistory().size(), steps);
    EXPECT_EQ(PlayingCard::GatherCounter(), 1);
    History::Back();
    EXPECT_EQ(PlayingCard::GatherCounter(), 0);
    EXPECT_EQ(table_invariants::Check(), "");
}
