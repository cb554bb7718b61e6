// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/date_time.h"
#include "platform/random.h"
#include "support/temp_dir.h"

using platform::Files;

TEST(Files, dataDirectory_overrideThenXdgThenHome) {
    Files::SetPersistentDataPath("/tmp/some/dir/");
    // The trailing slash is dropped, so callers can append "/name" without doubling it.
    EXPECT_EQ(Files::PersistentDataPath(), "/tmp/some/dir");
    // An empty path removes the override, and the environment decides again.
    Files::SetPersistentDataPath("");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv and unsetenv may invalidate the pointer from getenv. Afterwards oldXdg
    // serves just to tell whether the variable was set.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Files::PersistentDataPath(), "/xdg/spider-patience");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Files::PersistentDataPath(), std::string(home) + "/.local/share/spider-patience");
    // When the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(Files, createAppendRead) {
    TempDir dir;
    std::string error, text;
    const std::string nested = dir.str() + "/a/b/c";
    // One call creates all three missing levels.
    ASSERT_TRUE(Files::CreateDirectories(nested, error)) << error;
    EXPECT_TRUE(Files::DirectoryExists(nested));
    ASSERT_TRUE(Files::AppendText(nested + "/x.log", "one\n", error)) << error;
    ASSERT_TRUE(Files::AppendText(nested + "/x.log", "two\n", error)) << error;
    ASSERT_TRUE(Files::ReadAllText(nested + "/x.log", text, error));
    EXPECT_EQ(text, "one\ntwo\n");
    EXPECT_FALSE(Files::ReadAllText(nested + "/missing", text, error));
    // The message names the path that could not be read.
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(Files, atomicWrite_replacesTheWholeFile) {
    TempDir dir;
    const std::string path = dir.str() + "/game.xml";
    std::string error, text;
    ASSERT_TRUE(Files::WriteAtomically(path, "first, and longer", error)) << error;
    // Shorter than the first text on purpose: overwriting in place without truncation would leave
    // the old tail behind "second".
    ASSERT_TRUE(Files::WriteAtomically(path, "second", error)) << error;
    ASSERT_TRUE(Files::ReadAllText(path, text, error));
    EXPECT_EQ(text, "second");
    EXPECT_FALSE(Files::FileExists(path + ".tmp"));
}

TEST(Files, atomicWrite_failingReplace_leavesTheTargetAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.str() + "/game.xml";
    std::string error;
    // A non-empty directory where the file should go: the final rename fails, also for root.
    std::filesystem::create_directories(path + "/inside");
    EXPECT_FALSE(Files::WriteAtomically(path, "new", error));
    // This wording shows that the failure came at the replacing step, after the temporary file had
    // been created.
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(Files::DirectoryExists(path + "/inside"));
    EXPECT_FALSE(Files::FileExists(path + ".tmp"));
}

// The folder's permissions stop everyone but root; the simulated refusals stop root too, so
// that this runs where CI runs (as root).
TEST(Files, atomicWrite_unwritableDirectory_leavesTheOldFile) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> block;
    };
    const Case cases[] = {
        {"a read-only folder",
         [](const fs::path& folder) {
             // Without write permission no entry can be added to the folder; read and execute
             // stay, so that the existing file can still be reached.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         }},
        {"creating the temporary file refused",
         [](const fs::path& folder) {
             Files::SimulateFault(Files::Fault::CreateTemporary, folder.string(), EACCES);
         }},
        {"a read-only file system",
         [](const fs::path& folder) {
             // Another errno for the same refused step: the outcome must not depend on which one
             // the system gives.
             Files::SimulateFault(Files::Fault::CreateTemporary, folder.string(), EROFS);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing pointers works here because c refers to the array element itself. Root
        // bypasses permission bits, so the first case would not fail for it.
        if (c.name == cases[0].name && geteuid() == 0) continue;  // root writes there anyway
        TempDir dir;
        const std::string path = dir.str() + "/game.xml";
        std::string error, text, reason;
        ASSERT_TRUE(Files::WriteAtomically(path, "old", error)) << error;
        c.block(dir.path());
        // The optional last argument receives a reason apart from the full message; both must be
        // filled on failure.
        EXPECT_FALSE(Files::WriteAtomically(path, "new", error, &reason));
        EXPECT_NE(error.find("cannot create a temporary file"), std::string::npos) << error;
        EXPECT_FALSE(reason.empty());
        // Write permission is needed again before anything in the folder can be removed.
        fs::permissions(dir.path(), fs::perms::owner_all);
        // Simulated faults outlast the call they were set for, so they must be cleared before the
        // next case.
        Files::ClearSimulatedFaults();
        ASSERT_TRUE(Files::ReadAllText(path, text, error));
        EXPECT_EQ(text, "old");
        // Exactly one entry, game.xml, may remain; a leftover temporary file would be counted
        // whatever its name.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

// Whatever lies at the lock file's name, the lock is taken on a regular file of this user, or
// not at all: a link is replaced without following it (its target is untouched), a folder is
// kept aside, a file that cannot be opened or belongs to another user is replaced; a failing
// flock is reported as unavailable, never as held.
TEST(Files, dataDirectoryLock_isTakenOnlyForCertain) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // Prepares what lies at the lock's path before locking. The second argument is a file
        // outside the data directory that must survive.
        std::function<void(const std::string& lock, const std::string& outside)> plant;
        Files::LockStatus expected;
    };
    const Case cases[] = {
        {"nothing there", [](const std::string&, const std::string&) {}, Files::LockStatus::Held},
        {"a link to a file elsewhere",
         [](const std::string& lock, const std::string& outside) {
             fs::create_symlink(outside, lock);
         },
         Files::LockStatus::Held},
        {"a dangling link",
         [](const std::string& lock, const std::string& outside) {
             // The link's target does not exist, so opening the link with creation allowed would
             // make a file elsewhere instead of failing.
             fs::create_symlink(outside + ".none", lock);
         },
         Files::LockStatus::Held},
        {"a folder",
         [](const std::string& lock, const std::string&) {
             // The inner folder makes this a non-empty directory, which a plain remove cannot
             // delete; it also lets the test see later that the contents were kept.
             fs::create_directories(lock + "/inside");
         },
         Files::LockStatus::Held},
        {"a FIFO",
         [](const std::string& lock, const std::string&) {
             // Opening a FIFO can block until its other end is opened, so this case also requires
             // that locking does not wait. A failed ASSERT here leaves the lambda, not the whole
             // test.
             ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
         },
         Files::LockStatus::Held},
        {"a file that cannot be opened",
         [](const std::string& lock, const std::string&) {
             std::ofstream(lock) << "x";
             fs::permissions(lock, fs::perms::none);
             Files::SimulateFault(Files::Fault::Open, lock, EACCES, 1);  // as root, too
         },
         Files::LockStatus::Held},
        {"flock fails",
         [](const std::string& lock, const std::string&) {
             // Here the file can be opened but not locked. That says nothing about another holder,
             // hence Unavailable and not HeldByAnother.
             Files::SimulateFault(Files::Fault::Lock, lock, ENOLCK);
         },
         Files::LockStatus::Unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, elsewhere;
        const std::string lock = dir.str() + "/spider-patience.lock";
        const std::string outside = elsewhere.str() + "/precious";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the case is planted.
        std::ofstream(outside) << "mine";
        c.plant(lock, outside);
        std::string error;
        EXPECT_EQ(Files::LockDataDirectory(dir.str(), error), c.expected) << error;
        if (c.expected == Files::LockStatus::Unavailable) {
            EXPECT_FALSE(error.empty());
        }
        std::string text;
        // Checked in every case, not just those with links: locking must not write outside its
        // folder.
        ASSERT_TRUE(Files::ReadAllText(outside, text, error));
        EXPECT_EQ(text, "mine");
        if (c.expected == Files::LockStatus::Held) {
            // Unlike status, symlink_status does not follow links, so a link left at the name
            // would not pass as a regular file.
            const auto status = fs::symlink_status(lock);
            EXPECT_TRUE(fs::is_regular_file(status));
            // The lock holds: a second program on the folder is refused.
            Files::ClearSimulatedFaults();
            // flock locks belong to the open file, not to the process, so a second open within
            // this process is refused just as another program would be.
            EXPECT_EQ(Files::LockDataDirectory(dir.str(), error), Files::LockStatus::HeldByAnother);
        }
        if (std::string(c.name) == "a folder") {
            // The folder is moved to the name with .rejected added, contents included, rather than
            // deleted.
            EXPECT_TRUE(fs::is_directory(lock + ".rejected/inside"));
        }
        Files::ClearSimulatedFaults();
        // The lock is held for the whole process; it has to be released before the next case locks
        // a new folder.
        Files::ReleaseDataDirectoryLock();
    }
    // Another user's file at the name (only root can make one): replaced.
    if (geteuid() == 0) {
        TempDir dir;
        const std::string lock = dir.str() + "/spider-patience.lock";
        std::ofstream(lock) << "";
        // Any owner other than 0 would do; the point is that the file is not root's, the user
        // running this part.
        ASSERT_EQ(chown(lock.c_str(), 65534, 65534), 0);
        std::string error;
        EXPECT_EQ(Files::LockDataDirectory(dir.str(), error), Files::LockStatus::Held) << error;
        struct stat st {};
        ASSERT_EQ(::stat(lock.c_str(), &st), 0);
        // Owner 0 proves that a new file was made: locking the planted one would have left its
        // owner unchanged.
        EXPECT_EQ(st.st_uid, 0u);
        Files::ReleaseDataDirectoryLock();
    }
}

TEST(Files, atomicWrite_intoAMissingDirectoryFails_withoutTouchingAnything) {
    TempDir dir;
    std::string error;
    // Missing parent directories are not created for the caller; the write fails and the message
    // contains the path.
    EXPECT_FALSE(Files::WriteAtomically(dir.str() + "/no/such/game.xml", "x", error));
    EXPECT_NE(error.find("no/such"), std::string::npos);
}

TEST(DateTime, patterns) {
    platform::LocalDateTime t{2026, 3, 9, 13, 7, 5, 1234567};
    EXPECT_EQ(t.Format("yyyy.MM.dd"), "2026.03.09");
    // Case matters: MM is the month and mm the minutes, HH counts to 23 and hh is the 12-hour
    // clock. Of the fraction's seven digits, six are kept and the last is cut.
    EXPECT_EQ(t.Format("yyyy.MM.dd hh:mm:ss.ffffff"), "2026.03.09 01:07:05.123456");
    EXPECT_EQ(t.Format("HH"), "13");
    t.hour = 0;
    // The 12-hour clock has no 00: midnight and noon both print 12.
    EXPECT_EQ(t.Format("hh"), "12");
    t.hour = 12;
    EXPECT_EQ(t.Format("hh"), "12");
}

TEST(Random, sameSeedSameDraws_allInRange) {
    platform::Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 104; ++i) first.push_back(platform::Random::Range(0, 200));
    platform::Random::Seed(42);
    for (int i = 0; i < 104; ++i)
        EXPECT_EQ(platform::Random::Range(0, 200), first[static_cast<size_t>(i)]);
    for (int v : first) {
        EXPECT_GE(v, 0);
        // Both bounds of Range are inclusive, so 200 itself is a valid draw.
        EXPECT_LE(v, 200);
    }
    // Pinned: a change to the generator changes every deal, so it must be noticed.
    EXPECT_EQ((std::vector<int>(first.begin(), first.begin() + 5)),
              (std::vector<int>{171, 140, 16, 181, 183}));
    // The generator is shared by the process, so the fixed seed must not carry over into later
    // tests.
    platform::Random::Reset();
}
