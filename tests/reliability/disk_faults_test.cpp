// SPDX-License-Identifier: GPL-3.0-or-later
// What the disk can do to a player's game: fill up, be read-only, be a file, or lose the
// process at any moment of play. The last good save always survives, and it is the game as it
// stood after the last action whose save had finished.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/controller/table_invariants.h"
#include "history/history.h"
#include "platform/controls.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "scoring/game_record_writer.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "scoring/statistics.h"
#include "support/game_fixture.h"
#include "support/written_file.h"
#include "ui/settings.h"

class DiskFaultsTest : public GameTest {
  protected:
    std::string Read(const std::string& name) {
        return ReadWrittenFile(dataDir.str() + "/" + name);
    }
    // A fresh process reads the files: is the game offered, and consistent?
    bool LoadsCleanly() {
        StartProgram();
        return General::ChosenGame() > 0 && table_invariants::Check().empty();
    }
    // The game as a reload must restore it: the columns with each card's face, the stock, the
    // removed suits, the counters and the number of undo steps (the clock goes on, positions
    // are placed anew).
    static std::string GameState() {
        if (General::ChosenGame() <= 0 || General::Cards().size() != 114) return "no game";
        std::ostringstream out;
        for (int c = 0; c < 10; ++c) {
            out << '|';
            for (const PlayingCard* card = General::Cards()[static_cast<size_t>(104 + c)]->next;
                 card; card = card->next)
                out << card->ID() << (card->Visible() ? "+ " : "- ");
        }
        out << "| stock " << AddCards::licz() << " removed " << PlayingCard::GatherCounter()
            << " moves " << MovesMenager::Value() << " points " << PointsMenager::Value()
            << " steps " << History::StepsHistory().size();
        return out.str();
    }
};

TEST_F(DiskFaultsTest, aFullDisk_failsEverySaveButKeepsTheLastGoodFiles_andTheGameRuns) {
    NewGame(2);
    General::SaveGame();
    const std::string game = Read("game.xml"), settings = Read("settings.xml"),
                      stats = Read("statistics.xml");
    for (long long room : {0LL, 100LL, 20000LL}) {
        platform::FileWriter::TakeResults();  // those of the good saves
        platform::Files::SimulateFullDiskAfter(room);
        MovesMenager::set_add(1);
        General::SaveGame();
        Settings::Save();
        Statistics::Save();
        Statistics::OneSuit()->NewGameStarted();
        data_file::WaitUntilWritten();
        std::set<std::string> failed;
        for (const auto& result : platform::FileWriter::TakeResults()) {
            EXPECT_FALSE(result.ok) << result.path;
            failed.insert(std::filesystem::path(result.path).filename().string());
        }
        EXPECT_EQ(failed, (std::set<std::string>{"game.xml", "settings.xml", "statistics.xml"}))
            << room;
        platform::Files::SimulateFullDiskAfter(-1);
        EXPECT_EQ(Read("game.xml"), game) << room;
        EXPECT_EQ(Read("settings.xml"), settings) << room;
        EXPECT_EQ(Read("statistics.xml"), stats) << room;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << entry.path();
    }
    EXPECT_EQ(General::ChosenGame(), 2);
    EXPECT_TRUE(LoadsCleanly());
}

// A read-only data folder: by its permissions (which stop everyone but root) or as a read-only
// file system and a refused create (simulated, so that this runs as root too).
TEST_F(DiskFaultsTest, aReadOnlyDataDirectory_keepsTheOldSave) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> block;
    };
    const Case cases[] = {
        {"permissions",
         [](const fs::path& folder) {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         }},
        {"a read-only file system",
         [](const fs::path& folder) {
             platform::Files::SimulateFault(platform::Files::Fault::CreateTemporary,
                                            folder.string(), EROFS);
         }},
        {"creating files refused",
         [](const fs::path& folder) {
             platform::Files::SimulateFault(platform::Files::Fault::CreateTemporary,
                                            folder.string(), EACCES);
         }},
    };
    NewGame(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == cases[0].name && geteuid() == 0) continue;  // root writes there anyway
        General::SaveGame();
        const std::string game = Read("game.xml");
        platform::FileWriter::TakeResults();
        c.block(dataDir.path());
        MovesMenager::set_add(1);
        General::SaveGame();
        data_file::WaitUntilWritten();
        const auto results = platform::FileWriter::TakeResults();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].ok);
        fs::permissions(dataDir.path(), fs::perms::owner_all);
        platform::Files::ClearSimulatedFaults();
        EXPECT_EQ(Read("game.xml"), game);
    }
}

// A data folder removed while the program runs is made anew by the next save, with the lock
// taken again; when another program has taken it meanwhile, this one stops saving and says so.
TEST_F(DiskFaultsTest, aDataFolderRemovedWhilePlaying_isLockedAgain_orSavingStopsWithANotice) {
    namespace fs = std::filesystem;
    std::string error;
    ASSERT_EQ(platform::Files::LockDataDirectory(dataDir.str(), error),
              platform::Files::LockStatus::Held)
        << error;
    NewGame(2);
    auto notice = [] {
        return platform::Runtime::Get()
            .scene()
            .Find("SaveNotice")
            ->GetComponent<platform::TextLabel>()
            ->text;
    };
    auto actionAndItsSave = [&] {
        MovesMenager::set_add(1);
        backend->Step();
        data_file::WaitUntilWritten();
        backend->Step();
    };
    data_file::WaitUntilWritten();
    GameRecordWriter::WaitIdle();  // its journal comes and goes while a game is stored
    fs::remove_all(dataDir.path());
    actionAndItsSave();
    ASSERT_TRUE(fs::exists(dataDir.str() + "/game.xml"));
    EXPECT_EQ(notice(), "");
    // The new folder's lock is this program's: a second one is refused.
    EXPECT_EQ(platform::Files::LockDataDirectory(dataDir.str(), error),
              platform::Files::LockStatus::HeldByAnother);

    // Removed again, and another program takes the new folder before this one saves.
    data_file::WaitUntilWritten();
    GameRecordWriter::WaitIdle();  // its journal comes and goes while a game is stored
    fs::remove_all(dataDir.path());
    fs::create_directories(dataDir.path());
    const std::string theirs = dataDir.str() + "/game.xml";
    std::ofstream(theirs) << "the other program's game";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    platform::FileWriter::Stop();  // no thread may run when the process forks
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        platform::Files::ReleaseDataDirectoryLock();
        std::string e;
        const bool held = platform::Files::LockDataDirectory(dataDir.str(), e) ==
                          platform::Files::LockStatus::Held;
        (void)!::write(pipeFds[1], held ? "1" : "0", 1);
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(pipeFds[0], &held, 1), 1);
    EXPECT_EQ(held, '1');
    actionAndItsSave();
    actionAndItsSave();
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_EQ(notice(), data_file::AnotherProgramNotice);
    EXPECT_EQ(Read("game.xml"), "the other program's game");
    EXPECT_EQ(General::ChosenGame(), 2);
}

// Without the lock for certain at start, the program runs with saving off and tells the player
// so: nothing is written, the notice stays.
TEST_F(DiskFaultsTest, savingOff_writesNothing_andSaysSo) {
    StartProgram([] { data_file::TurnSavingOff(data_file::AnotherProgramNotice); });
    NewGame(2);
    MovesMenager::set_add(1);
    backend->Step();
    data_file::WaitUntilWritten();
    backend->Step();
    EXPECT_FALSE(std::filesystem::exists(dataDir.str() + "/game.xml"));
    EXPECT_EQ(platform::Runtime::Get()
                  .scene()
                  .Find("SaveNotice")
                  ->GetComponent<platform::TextLabel>()
                  ->text,
              data_file::AnotherProgramNotice);
}

// The program killed at random moments of play, a few dozen times: moves, deals and undos go
// on, each saved as it happens, and the kill lands wherever it lands (in a frame, an animation,
// the building of the bytes or their write). After each kill the saved game loads and is the
// game as it stood after an action whose save had finished, or after the one in progress.
TEST_F(DiskFaultsTest,
       killedAtRandomMomentsOfPlay_theReloadedGameIsTheOneAfterTheLastFinishedAction) {
    NewGame(2);
    std::mt19937 random(11);
    const std::string journal =
        dataDir.str() + "/../" + dataDir.path().filename().string() + ".journal";
    const int trials = 30;
    int actionsSeen = 0;
    for (int trial = 0; trial < trials; ++trial) {
        if (General::ChosenGame() <= 0) NewGame(2);
        backend->Step();
        data_file::WaitUntilWritten();
        // No thread may be running when the process forks.
        platform::FileWriter::Stop();
        std::filesystem::remove(journal);
        const unsigned childSeed = random();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The journal tells the parent, for each action: its game state ("S"), written before
            // its save is handed over, and "D" once that save is on disk.
            const int log = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            auto note = [&](const std::string& line) {
                (void)!::write(log, line.data(), line.size());
            };
            note("S " + GameState() + "\nD\n");
            std::mt19937 r(childSeed);
            for (int action = 0; action < 100000; ++action) {
                const unsigned kind = r() % 10;
                if (kind < 7) {
                    PlayingCard* from = General::Board()[r() % 10];
                    PlayingCard* to = General::Board()[r() % 10];
                    if (!from || !to || !from->TryMove(to)) continue;
                } else if (kind < 8) {
                    if (AddCards::licz() < 0) continue;
                    AddCards::MoveAdditionalCards();
                } else {
                    if (History::StepsHistory().empty()) continue;
                    History::Back();
                }
                note("S " + GameState() + "\n");
                backend->Step();  // the saver builds the bytes and hands them to the writer
                data_file::WaitUntilWritten();
                note("D\n");
                for (int frames = r() % 4; frames > 0; --frames) backend->Step();
            }
            _exit(0);
        }
        // Play starts once the child has noted the game it starts from; then a random moment.
        for (int waited = 0; waited < 50000 && !(std::filesystem::exists(journal) &&
                                                 std::filesystem::file_size(journal) > 0);
             ++waited)
            usleep(100);
        usleep(1000 + random() % 40000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";

        // The states the child reached, and how many of them were saved for certain.
        std::vector<std::string> states;
        size_t saved = 0;
        std::ifstream in(journal);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("S ", 0) == 0) states.push_back(line.substr(2));
            if (line == "D") saved = states.size();
        }
        ASSERT_GE(saved, 1u) << trial;
        actionsSeen += static_cast<int>(states.size()) - 1;

        StartProgram();
        ASSERT_GT(General::ChosenGame(), 0) << trial;
        ASSERT_EQ(table_invariants::Check(), "") << trial;
        const std::string loaded = GameState();
        bool matches = false;
        for (size_t k = saved - 1; k < states.size(); ++k) matches = matches || states[k] == loaded;
        ASSERT_TRUE(matches) << "trial " << trial
                             << ": the reloaded game is not the game after action " << saved - 1
                             << " or a later one\n  loaded: " << loaded
                             << "\n  saved:  " << states[saved - 1];
        data_file::WaitUntilWritten();
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << "a stale " << entry.path();
    }
    std::filesystem::remove(journal);
    std::printf("killed during play: %d kills, %d actions, every reload the last saved game\n",
                trials, actionsSeen);
}
