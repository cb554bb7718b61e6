// SPDX-License-Identifier: GPL-3.0-or-later
// log/log_to_destiny: appends time-stamped lines to one log file named after the date.
#pragma once

#include <mutex>
#include <string>

class LogToDestiny {
  public:
    // The date in the file name, and the time stamp of a line (hh is the 12-hour clock).
    static inline const std::string shortDatePattern = "yyyy.MM.dd";
    static inline const std::string longDatePattern = "yyyy.MM.dd hh:mm:ss.ffffff";

    // Writes to destination + "/" + today's date + ".log"; creates destination (with its
    // parents) when missing. A failure to create it is reported on the console, not thrown.
    explicit LogToDestiny(std::string destination);

    void Info(const std::string& message);
    void Warning(const std::string& message);
    void Error(const std::string& message);
    // Appends message and a line feed to the file, under the lock. A failed write is reported
    // on the console and otherwise swallowed: the callers never guard their logging.
    void SaveToFile(const std::string& message);
    static std::string getShortDate();

    const std::string& path() const { return path_; }

  private:
    void Entry(const char* level, const std::string& message);
    std::mutex thisLock;
    std::string path_;
    bool reportedFailure_ = false;
};
