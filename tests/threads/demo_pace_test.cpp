// SPDX-License-Identifier: GPL-3.0-or-later
// The demo's pace: normal is about 0.4 s an action, "+" and "-" change it while the demo plays
// (which goes on), any other key stops it, and the pace is kept in preferences.xml. The solver
// runs on its own thread, so this also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/assist/solver_link.h"
#include "game/controller/general.h"
#include "game/deals/deal_number.h"
#include "game/demo/demo.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "save/preferences.h"
#include "scoring/moves_menager.h"
#include "support/game_fixture.h"

namespace {

class DemoPaceTest : public GameTest {
  protected:
    DemoPaceTest() { withSolver = true; }
    void Think() {
        backend->Step();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (SolverLink::Waiting() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            backend->Step();
        }
    }
    void Key(const std::string& name) {
        platform::KeyPress press;
        ASSERT_TRUE(platform::ParseKeyPress(name, press)) << name;
        platform::Runtime::Get().QueueKeyDown(press);
        backend->Step();
    }
    // The actions the demo plays in `seconds` of game time.
    int ActionsIn(float seconds) {
        const int before = MovesMenager::Value();
        for (int i = 0; i < static_cast<int>(seconds * 60) && Demo::Playing(); ++i) backend->Step();
        return MovesMenager::Value() - before;
    }
};

TEST_F(DemoPaceTest, plusAndMinus_changeThePaceWhileItPlays_otherKeysStopIt) {
    DealNumber::Requested() = 3;
    NewGame(1);
    Think();
    ASSERT_EQ(SolverLink::Status(), SolverLink::State::Winnable);
    ASSERT_TRUE(Demo::Play());
    EXPECT_FLOAT_EQ(Demo::StepSeconds(), 0.4f);  // normal
    const int normal = ActionsIn(4);
    EXPECT_GE(normal, 8);
    EXPECT_LE(normal, 11);
    Key("+");
    EXPECT_TRUE(Demo::Playing());
    EXPECT_GT(ActionsIn(4), normal + 5);  // fast
    Key("-");
    Key("minus");
    EXPECT_TRUE(Demo::Playing());
    EXPECT_LT(ActionsIn(4), normal - 2);  // slow
    Key("-");                             // no slower than slow
    EXPECT_EQ(Preferences::DemoPace(), 0);
    Key("h");
    EXPECT_FALSE(Demo::Playing());

    data_file::WaitUntilWritten();
    StartProgram();
    EXPECT_EQ(Preferences::DemoPace(), 0);
}

}  // namespace
