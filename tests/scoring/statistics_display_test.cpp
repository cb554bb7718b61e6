// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics panels of the start window: a variant never won shows no best time and no
// fewest moves, while the record keeps the values its lost games left.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "platform/runtime.h"
#include "scoring/statistics.h"
#include "support/game_fixture.h"
#include "ui/windows_menager.h"

namespace {

class StatisticsDisplayTest : public GameTest {
  protected:
    static std::string Value(const char* panel, const char* name) {
        platform::GameObject* p = platform::Runtime::Get().scene().Find(panel);
        if (!p) return "(no panel)";
        for (platform::GameObject* o : p->Hierarchy())
            if (o->name() == name)
                if (auto* label = o->GetComponent<platform::TextLabel>()) return label->text;
        return "(none)";
    }
};

TEST_F(StatisticsDisplayTest,
       neverWon_showsADash_forBestScoreTimeAndFewestMoves_theRecordKeepsItsValues) {
    Statistics& two = *Statistics::TwoSuits();
    two.GamesPlayed = 3;
    two.GamesWon = 0;
    two.BestTime = platform::TimeSpan::FromParts(0, 0, 7, 0);  // as lost games leave it
    two.FewestMoves = 40;
    Statistics& one = *Statistics::OneSuit();
    one.GamesPlayed = one.GamesWon = 1;
    one.BestTime = platform::TimeSpan::FromParts(0, 0, 5, 0);
    one.FewestMoves = 120;
    one.HighScore = 1234;
    Statistics::All();
    EXPECT_EQ(Value("TwoSuits", "BestTimeValue"), "—");
    EXPECT_EQ(Value("TwoSuits", "FewestMovesValue"), "—");
    EXPECT_EQ(Value("TwoSuits", "HighScoreValue"), "—");
    EXPECT_EQ(Value("TwoSuits", "GamePlayedValue"), "3");
    EXPECT_EQ(Value("OneSuit", "BestTimeValue"), "00:05:00");
    EXPECT_EQ(Value("OneSuit", "FewestMovesValue"), "120");
    EXPECT_EQ(Value("OneSuit", "HighScoreValue"), "1234");
    EXPECT_EQ(two.FewestMoves, 40);
}

}  // namespace
