// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/date_time.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "testing/state_reset.h"

using platform::ConsoleLevel;

namespace {

// Offers nothing but ToString, so logging it shows that Debug::Log takes objects as well as text.
// The non-ASCII letter must reach the console unchanged.
struct Card {
    std::string ToString() const { return "12: Król Kier Tab: 3"; }
};

}  // namespace

class DebugTest : public ::testing::Test {
  protected:
    // Data path, console sink and clock are shared by the whole process, so every test installs
    // its own after the reset. The fixed clock makes the log file's name and the line prefixes
    // predictable.
    void SetUp() override {
        testing_support::ResetProcessState();
        platform::Files::SetPersistentDataPath(dir.str());
        // The sink captures this fixture, so it must not be called once the fixture is destroyed.
        platform::Console::SetSink([this](ConsoleLevel level, const std::string& text) {
            console.push_back({level, text});
        });
        // Seven minutes past one in the afternoon.
        platform::LocalDateTime::SetNowForTesting(
            platform::LocalDateTime{2026, 12, 23, 13, 7, 9, 1234567});
    }
    void TearDown() override { testing_support::ResetProcessState(); }

    std::string LogFile() const { return dir.str() + "/Logs/2026.12.23.log"; }
    // The result of the read is dropped: a failed read shows up as a text mismatch in the calling
    // test.
    std::string ReadLog() const {
        std::string text, error;
        platform::Files::ReadAllText(LogFile(), text, error);
        return text;
    }

    TempDir dir;
    struct Line {
        ConsoleLevel level;
        std::string text;
    };
    std::vector<Line> console;
};

TEST_F(DebugTest, switchesOff_nothingPrintedOrWritten_butTheDirectoryExists) {
    // With isDebugBuild off, the file switch makes no difference: both of its values must give the
    // same silence.
    for (bool fileSwitch : {false, true}) {
        Debug::ResetState();
        Debug::isDebugBuild = false;
        Debug::isLogging = fileSwitch;
        Debug::Log("hello");
        Debug::LogWarning("careful");
        Debug::LogError("broken");
        EXPECT_TRUE(console.empty());
        EXPECT_FALSE(platform::Files::FileExists(LogFile()));
        EXPECT_TRUE(platform::Files::DirectoryExists(dir.str() + "/Logs"));
    }
}

TEST_F(DebugTest, debugBuildWithoutFileLogging_reachesTheConsoleOnly) {
    Debug::isDebugBuild = true;
    Debug::isLogging = false;
    Debug::Log("info");
    Debug::LogWarning("warn");
    Debug::LogError("err");
    // Logged without conversion by the caller; the console entry must hold what ToString returns.
    Debug::Log(Card{});
    ASSERT_EQ(console.size(), 4u);
    EXPECT_EQ(console[0].level, ConsoleLevel::Info);
    EXPECT_EQ(console[1].level, ConsoleLevel::Warning);
    EXPECT_EQ(console[2].level, ConsoleLevel::Error);
    EXPECT_EQ(console[2].text, "err");
    EXPECT_EQ(console[3].text, "12: Król Kier Tab: 3");
    EXPECT_FALSE(platform::Files::FileExists(LogFile()));
}

TEST_F(DebugTest, bothOn_linesCarryThe12HourClockAndSixFractionDigits) {
    Debug::isDebugBuild = true;
    Debug::isLogging = true;
    Debug::Log("Gather");
    Debug::LogWarning("Application pause");
    Debug::LogError("ERROR: line one\ntrace line");
    // Hour 13 prints as 01, and the fraction 1234567 is cut to 123456, not rounded to 123457. The
    // second ERROR: belongs to the message. A line break inside a message is kept, and the
    // continuation gets no prefix.
    EXPECT_EQ(ReadLog(),
              "2026.12.23 01:07:09.123456 INFO: Gather\n"
              "2026.12.23 01:07:09.123456 WARNING: Application pause\n"
              "2026.12.23 01:07:09.123456 ERROR: ERROR: line one\ntrace line\n");
    EXPECT_EQ(console.size(), 3u);
}

TEST_F(DebugTest, fileKeepsTheDateOfTheWritersCreation) {
    Debug::isDebugBuild = true;
    Debug::isLogging = true;
    // This first line settles the file name, 2026.12.23.log, before the clock moves to the next
    // day.
    Debug::Log("before midnight");
    platform::LocalDateTime::SetNowForTesting(platform::LocalDateTime{2026, 12, 24, 0, 0, 1, 0});
    Debug::Log("after midnight");
    // The stamp follows the new day, with hour 0 shown as 12, while the line still lands in the
    // old day's file.
    EXPECT_NE(ReadLog().find("2026.12.24 12:00:01.000000 INFO: after midnight\n"),
              std::string::npos);
    EXPECT_FALSE(platform::Files::FileExists(dir.str() + "/Logs/2026.12.24.log"));
}

TEST_F(DebugTest, writerPath_getsNoDoubledSlash) {
    LogToDestiny withSlash(dir.str() + "/L/");
    LogToDestiny withoutSlash(dir.str() + "/L");
    EXPECT_EQ(withSlash.path(), dir.str() + "/L/2026.12.23.log");
    EXPECT_EQ(withoutSlash.path(), withSlash.path());
    // Nothing has been written yet, so constructing the writer is enough to create its directory.
    EXPECT_TRUE(platform::Files::DirectoryExists(dir.str() + "/L"));
    EXPECT_EQ(Debug::logsPath(), dir.str() + "/Logs");
}

TEST_F(DebugTest, unwritableLogFile_isReportedOnceAndDoesNotReachTheCaller) {
    LogToDestiny writer(dir.str() + "/Logs");
    std::string error;
    // A directory where the file should be: every append fails.
    ASSERT_TRUE(platform::Files::CreateDirectories(writer.path(), error));
    writer.Info("one");
    writer.Info("two");
    // Two failed appends leave one console entry: the writer remembers that it has reported. The
    // Debug switches are not set in this test, as the writer is used directly.
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0].level, ConsoleLevel::Error);
    EXPECT_NE(console[0].text.find("log file not written"), std::string::npos);
}
