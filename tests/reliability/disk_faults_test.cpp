// What the disk can do to a player's game: fill up, be read-only, be a file, or lose the
// process in the middle of a save. The last good save always survives.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "game/general.h"
#include "game/table_invariants.h"
#include "game/table_scene.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "scoring/moves_menager.h"
#include "scoring/statistics.h"
#include "support/game_fixture.h"
#include "testing/state_reset.h"
#include "ui/settings.h"

class DiskFaultsTest : public GameTest {
protected:
    std::string Read(const std::string& name) {
        std::string text, error;
        platform::Files::ReadAllText(dataDir.str() + "/" + name, text, error);
        return text;
    }
    // A fresh process reads the files: is the game offered, and consistent?
    bool LoadsCleanly() {
        StartProgram();
        return General::ChosenGame > 0 && table_invariants::Check().empty();
    }
};

TEST_F(DiskFaultsTest, aFullDisk_failsEverySaveButKeepsTheLastGoodFiles_andTheGameRuns) {
    NewGame(2);
    General::SaveGame();
    const std::string game = Read("game.xml"), settings = Read("settings.xml"), stats = Read("statistics.xml");
    for (long long room : {0LL, 100LL, 20000LL}) {
        platform::Files::SimulateFullDiskAfter(room);
        MovesMenager::set_add(1);
        General::SaveGame();
        EXPECT_FALSE(Settings::Save());
        EXPECT_FALSE(Statistics::Save());
        Statistics::OneSuit->NewGameStarted();  // a caller that does not check: nothing breaks
        platform::Files::SimulateFullDiskAfter(-1);
        EXPECT_EQ(Read("game.xml"), game) << room;
        EXPECT_EQ(Read("settings.xml"), settings) << room;
        EXPECT_EQ(Read("statistics.xml"), stats) << room;
        EXPECT_FALSE(std::filesystem::exists(dataDir.str() + "/game.xml.tmp"));
    }
    EXPECT_EQ(General::ChosenGame, 2);
    EXPECT_TRUE(LoadsCleanly());
}

TEST_F(DiskFaultsTest, aReadOnlyDataDirectory_keepsTheOldSave) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    NewGame(1);
    General::SaveGame();
    const std::string game = Read("game.xml");
    std::filesystem::permissions(dataDir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    MovesMenager::set_add(1);
    General::SaveGame();
    std::filesystem::permissions(dataDir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(Read("game.xml"), game);
}

// A process killed at a random moment of a save, many times: afterwards the saved game always
// loads, whole and consistent.
TEST_F(DiskFaultsTest, killedInTheMiddleOfASave_theLastGoodGameAlwaysLoads) {
    NewGame(4);
    General::SaveGame();
    std::mt19937 random(7);
    const int trials = 150;
    int killedWhileSaving = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Save again and again, each save a little different, until killed.
            for (;;) {
                MovesMenager::set_add(1);
                General::SaveGame();
            }
        }
        usleep(200 + random() % 3000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++killedWhileSaving;
        std::string text, error;
        ASSERT_TRUE(platform::Files::ReadAllText(dataDir.str() + "/game.xml", text, error)) << trial;
        ASSERT_NE(text.find("</game>"), std::string::npos) << "a damaged save after trial " << trial;
    }
    EXPECT_EQ(killedWhileSaving, trials);
    EXPECT_TRUE(LoadsCleanly());
    std::printf("kill during save: %d trials, no damaged save\n", trials);
}
