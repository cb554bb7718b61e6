#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/date_time.h"
#include "platform/files.h"
#include "platform/random.h"
#include "support/temp_dir.h"

using platform::Files;

TEST(Files, dataDirectory_overrideThenXdgThenHome) {
    Files::SetPersistentDataPath("/tmp/some/dir/");
    EXPECT_EQ(Files::PersistentDataPath(), "/tmp/some/dir");
    Files::SetPersistentDataPath("");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Files::PersistentDataPath(), "/xdg/spider-patience");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Files::PersistentDataPath(), std::string(home) + "/.local/share/spider-patience");
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(Files, createAppendRead) {
    TempDir dir;
    std::string error, text;
    const std::string nested = dir.str() + "/a/b/c";
    ASSERT_TRUE(Files::CreateDirectories(nested, error)) << error;
    EXPECT_TRUE(Files::DirectoryExists(nested));
    ASSERT_TRUE(Files::AppendText(nested + "/x.log", "one\n", error)) << error;
    ASSERT_TRUE(Files::AppendText(nested + "/x.log", "two\n", error)) << error;
    ASSERT_TRUE(Files::ReadAllText(nested + "/x.log", text, error));
    EXPECT_EQ(text, "one\ntwo\n");
    EXPECT_FALSE(Files::ReadAllText(nested + "/missing", text, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(Files, atomicWrite_replacesTheWholeFile) {
    TempDir dir;
    const std::string path = dir.str() + "/game.xml";
    std::string error, text;
    ASSERT_TRUE(Files::WriteAtomically(path, "first, and longer", error)) << error;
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
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(Files::DirectoryExists(path + "/inside"));
    EXPECT_FALSE(Files::FileExists(path + ".tmp"));
}

TEST(Files, atomicWrite_unwritableDirectory_leavesTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    TempDir dir;
    const std::string path = dir.str() + "/game.xml";
    std::string error, text;
    ASSERT_TRUE(Files::WriteAtomically(path, "old", error)) << error;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(Files::WriteAtomically(path, "new", error));
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    ASSERT_TRUE(Files::ReadAllText(path, text, error));
    EXPECT_EQ(text, "old");
}

TEST(Files, atomicWrite_intoAMissingDirectoryFails_withoutTouchingAnything) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(Files::WriteAtomically(dir.str() + "/no/such/game.xml", "x", error));
    EXPECT_NE(error.find("no/such"), std::string::npos);
}

TEST(DateTime, patterns) {
    platform::LocalDateTime t{2026, 3, 9, 13, 7, 5, 1234567};
    EXPECT_EQ(t.Format("yyyy.MM.dd"), "2026.03.09");
    EXPECT_EQ(t.Format("yyyy.MM.dd hh:mm:ss.ffffff"), "2026.03.09 01:07:05.123456");
    EXPECT_EQ(t.Format("HH"), "13");
    t.hour = 0;
    EXPECT_EQ(t.Format("hh"), "12");
    t.hour = 12;
    EXPECT_EQ(t.Format("hh"), "12");
}

TEST(Random, sameSeedSameDraws_allInRange) {
    platform::Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 104; ++i) first.push_back(platform::Random::Range(0, 200));
    platform::Random::Seed(42);
    for (int i = 0; i < 104; ++i) EXPECT_EQ(platform::Random::Range(0, 200), first[static_cast<size_t>(i)]);
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 200);
    }
    // Pinned: a change to the generator changes every deal, so it must be noticed.
    EXPECT_EQ((std::vector<int>(first.begin(), first.begin() + 5)), (std::vector<int>{171, 140, 16, 181, 183}));
    platform::Random::Reset();
}
