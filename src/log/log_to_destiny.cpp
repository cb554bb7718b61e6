// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/log_to_destiny.h"

#include "platform/console.h"
#include "platform/date_time.h"
#include "platform/files.h"

// The date is read once, here: a run that passes midnight goes on writing to the file it started
// with.
LogToDestiny::LogToDestiny(std::string destination) {
    // Ends the destination in exactly one added slash if it has none, so "data/Logs" and
    // "data/Logs/" lead to the same file.
    if (destination.empty() || destination.back() != '/') destination += '/';
    path_ = destination + getShortDate() + ".log";
    std::string directory = destination;
    // The size test keeps a bare "/" as it is instead of turning it into an empty name.
    if (directory.size() > 1) directory.pop_back();
    if (!platform::Files::DirectoryExists(directory)) {
        std::string error;
        if (!platform::Files::CreateDirectories(directory, error))
            platform::Console::Error("log directory unavailable: " + error);
    }
}

std::string LogToDestiny::getShortDate() {
    return platform::LocalDateTime::Now().Format(shortDatePattern);
}

// The level text brings its own spaces and colon, so stamp, level and message are simply joined.
void LogToDestiny::Entry(const char* level, const std::string& message) {
    SaveToFile(platform::LocalDateTime::Now().Format(longDatePattern) + level + message);
}

void LogToDestiny::Info(const std::string& message) {
    Entry(" INFO: ", message);
}
void LogToDestiny::Warning(const std::string& message) {
    Entry(" WARNING: ", message);
}
void LogToDestiny::Error(const std::string& message) {
    Entry(" ERROR: ", message);
}

void LogToDestiny::SaveToFile(const std::string& message) {
    std::lock_guard<std::mutex> lock(thisLock);
    std::string error;
    // The append comes first in the condition, so later messages are still tried after a failure
    // and only the repeated report is held back. The lock covers the flag as well.
    if (!platform::Files::AppendText(path_, message + "\n", error) && !reportedFailure_) {
        reportedFailure_ = true;  // once per run: a full disk must not flood the console
        platform::Console::Error("log file not written: " + error);
    }
}
