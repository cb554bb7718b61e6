// SPDX-License-Identifier: GPL-3.0-or-later
// A data folder prepared against the player: links planted where the program writes, FIFOs,
// devices and folders in place of its files, huge, truncated and unreadable files, older
// rejected files. In every case nothing outside the folder changes, nothing the player had is
// destroyed (what cannot be used is kept aside), and the program starts, plays and saves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/controller/table_invariants.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "scoring/moves_menager.h"
#include "scoring/statistics.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Names, kinds and contents of everything in a folder, for "nothing here changed".
std::string Listing(const fs::path& folder) {
    std::string out;
    for (const auto& e : fs::directory_iterator(folder)) {
        out += e.path().filename().string() + (e.is_symlink()        ? " link"
                                               : e.is_regular_file() ? " file "
                                                                     : " other ");
        if (!e.is_symlink() && e.is_regular_file()) out += Read(e.path().string());
        out += "\n";
    }
    return out;
}

}  // namespace

class HostileFilesTest : public GameTest {
  public:
    std::string In(const std::string& name) const { return dataDir.str() + "/" + name; }
    // Starts, plays a move, and quits: every file is written.
    void PlayAndQuit() {
        StartProgram();
        NewGame(1);
        MovesMenager::set_add(1);
        backend->Step();
        backend->Quit();
        data_file::WaitUntilWritten();
    }
    // A good file of each kind, from a first run.
    std::string GoodFile(const std::string& name) {
        PlayAndQuit();
        return Read(In(name));
    }
    TempDir outside;
};

TEST_F(HostileFilesTest,
       hostileFolderContents_changeNothingOutside_destroyNothing_andTheProgramRuns) {
    const std::string secret = outside.str() + "/secret";
    struct Case {
        const char* name;
        std::function<void(HostileFilesTest&, const std::string& file)> plant;
        // What must be found afterwards (beside the fresh file the program wrote).
        std::function<void(HostileFilesTest&, const std::string& file)> check;
    };
    auto keptAsLink = [&](HostileFilesTest& t, const std::string& file) {
        EXPECT_TRUE(fs::is_symlink(t.In(file + ".rejected")));
    };
    const Case cases[] = {
        {"links at the old and a guessed temporary name",
         [&](HostileFilesTest& t, const std::string& file) {
             fs::create_symlink(secret, t.In(file + ".tmp"));
             fs::create_symlink(secret, t.In(file + ".tmp-AAAAAA"));
         },
         [&](HostileFilesTest& t, const std::string& file) {
             // Stale temporary names are cleared at start; links go, their targets stay.
             EXPECT_FALSE(fs::exists(fs::symlink_status(t.In(file + ".tmp"))));
         }},
        {"a link in place of the file",
         [&](HostileFilesTest& t, const std::string& file) {
             fs::create_symlink(secret, t.In(file));
         },
         keptAsLink},
        {"a link to /dev/zero",
         [&](HostileFilesTest& t, const std::string& file) {
             fs::create_symlink("/dev/zero", t.In(file));
         },
         keptAsLink},
        {"a FIFO",
         [&](HostileFilesTest& t, const std::string& file) {
             ASSERT_EQ(mkfifo(t.In(file).c_str(), 0600), 0);
         },
         [&](HostileFilesTest& t, const std::string& file) {
             EXPECT_TRUE(fs::is_fifo(t.In(file + ".rejected")));
         }},
        {"a folder",
         [&](HostileFilesTest& t, const std::string& file) {
             fs::create_directories(t.In(file) + "/inside");
             Write(t.In(file) + "/inside/note", "mine");
         },
         [&](HostileFilesTest& t, const std::string& file) {
             EXPECT_EQ(Read(t.In(file + ".rejected/inside/note")), "mine");
         }},
        {"a file over the size cap",
         [&](HostileFilesTest& t, const std::string& file) {
             std::ofstream(t.In(file)) << std::string(platform::Files::MaxDataFileSize + 1, ' ');
         },
         [&](HostileFilesTest& t, const std::string& file) {
             EXPECT_EQ(fs::file_size(t.In(file + ".rejected")),
                       platform::Files::MaxDataFileSize + 1);
         }},
        {"a link at the rejected name",
         [&](HostileFilesTest& t, const std::string& file) {
             fs::create_symlink(secret, t.In(file + ".rejected"));
             Write(t.In(file), "<damaged");
         },
         [&](HostileFilesTest& t, const std::string& file) {
             EXPECT_EQ(Read(t.In(file + ".rejected")), "<damaged");
             EXPECT_TRUE(fs::is_symlink(t.In(file + ".rejected.1")));
         }},
    };
    for (const std::string file : {"game.xml", "settings.xml", "statistics.xml"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(file + ": " + c.name);
            data_file::WaitUntilWritten();
            for (const auto& e : fs::directory_iterator(dataDir.path())) fs::remove_all(e.path());
            Write(secret, "outside");
            const std::string outsideBefore = Listing(outside.path());
            c.plant(*this, file);
            PlayAndQuit();
            EXPECT_EQ(Listing(outside.path()), outsideBefore);
            c.check(*this, file);
            // The program wrote a fresh, regular file that a new start reads.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(In(file))));
            StartProgram();
            EXPECT_FALSE(fs::exists(In(file + ".rejected.2")));
            EXPECT_TRUE(table_invariants::Check().empty() || General::ChosenGame() <= 0);
            EXPECT_TRUE(Statistics::OneSuit() && Statistics::OneSuit()->GamesPlayed >= 1);
        }
    }
}

TEST_F(HostileFilesTest, truncatedFiles_areKeptAside_andTheRestReads) {
    const std::string game = GoodFile("game.xml");
    const std::string statistics = Read(In("statistics.xml"));
    Write(In("game.xml"), game.substr(0, game.size() / 2));
    Write(In("statistics.xml"), statistics.substr(0, statistics.size() - 30));
    StartProgram();
    EXPECT_LE(General::ChosenGame(), 0);
    EXPECT_EQ(Read(In("game.xml.rejected")), game.substr(0, game.size() / 2));
    EXPECT_EQ(Read(In("statistics.xml.rejected")), statistics.substr(0, statistics.size() - 30));
    data_file::WaitUntilWritten();
    EXPECT_TRUE(fs::exists(In("statistics.xml")));
}

TEST_F(HostileFilesTest, rejectedFiles_keepFiveGenerations_newestFirst) {
    for (int n = 0; n < 7; ++n) {
        Write(In("game.xml"), "<broken " + std::to_string(n));
        StartProgram();
        data_file::WaitUntilWritten();
    }
    EXPECT_EQ(Read(In("game.xml.rejected")), "<broken 6");
    for (int g = 1; g <= 4; ++g)
        EXPECT_EQ(Read(In("game.xml.rejected." + std::to_string(g))),
                  "<broken " + std::to_string(6 - g));
    EXPECT_FALSE(fs::exists(In("game.xml.rejected.5")));
}

// A file that could not be read is not a damaged file: whether its permissions forbid it or
// the disk fails, it stays where it is, nothing is written over it, the player is told which
// file it is, and the next start reads it. The faults are simulated, so that this runs as root
// too; the real permissions are tried as well where they stop the program.
TEST_F(HostileFilesTest,
       aFileThatCouldNotBeRead_isLeftWhereItIs_neverWrittenOver_andThePlayerIsTold) {
    using platform::Files;
    struct Fault {
        const char* name;
        std::function<void(const std::string& path)> apply;
    };
    const Fault faults[] = {
        {"no permission to read",
         [](const std::string& path) { fs::permissions(path, fs::perms::none); }},
        {"open refused",
         [](const std::string& path) { Files::SimulateFault(Files::Fault::Open, path, EACCES); }},
        {"open fails with EIO",
         [](const std::string& path) { Files::SimulateFault(Files::Fault::Open, path, EIO); }},
        {"read fails with EIO",
         [](const std::string& path) { Files::SimulateFault(Files::Fault::Read, path, EIO); }},
    };
    const std::pair<const char*, const char*> files[] = {
        {"game.xml", "Your game could not be saved: "},
        {"statistics.xml", "Your statistics could not be saved: "}};
    for (const auto& [file, notice] : files) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(file) + ": " + fault.name);
            if (fault.name == faults[0].name && geteuid() == 0) continue;  // root reads every file
            for (const auto& e : fs::directory_iterator(dataDir.path())) fs::remove_all(e.path());
            const std::string good = GoodFile(file);
            const std::string unreadable = In(file);  // a lambda may not take a structured binding
            StartProgram([&] { fault.apply(unreadable); });
            NewGame(2);
            MovesMenager::set_add(1);
            backend->Step();
            data_file::WaitUntilWritten();
            backend->Step();
            fs::permissions(In(file), fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(Read(In(file)), good);
            EXPECT_FALSE(fs::exists(In(std::string(file) + ".rejected")));
            EXPECT_EQ(platform::Runtime::Get()
                          .scene()
                          .Find("SaveNotice")
                          ->GetComponent<platform::TextLabel>()
                          ->text.rfind(notice, 0),
                      0u);
            // The next start reads it again, and it is the one the player had.
            StartProgram();
            EXPECT_EQ(General::ChosenGame(), std::string(file) == "game.xml" ? 1 : 2);
            EXPECT_EQ(Statistics::OneSuit()->GamesPlayed, 1);
        }
    }
}

TEST_F(HostileFilesTest, theDataFolder_isMadePrivate_andOneThatIsNotAFolderIsRefused) {
    const std::string folder = dataDir.str() + "/new/spider";
    std::string error;
    ASSERT_TRUE(platform::Files::PrepareDataDirectory(folder, error)) << error;
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    Write(dataDir.str() + "/plain", "x");
    EXPECT_FALSE(platform::Files::PrepareDataDirectory(dataDir.str() + "/plain", error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
    // A folder of another user (only root can make one here).
    if (geteuid() == 0) {
        const std::string foreign = dataDir.str() + "/foreign";
        fs::create_directories(foreign);
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(platform::Files::PrepareDataDirectory(foreign, error));
        EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
    }
    // A second lock on the same folder fails while the first is held, even in one process.
    EXPECT_EQ(platform::Files::LockDataDirectory(folder, error), platform::Files::LockStatus::Held);
    EXPECT_EQ(platform::Files::LockDataDirectory(folder, error),
              platform::Files::LockStatus::HeldByAnother);
}
