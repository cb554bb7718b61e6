// SPDX-License-Identifier: GPL-3.0-or-later
// platform/console: the platform console, with information, warning and error levels.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class ConsoleLevel { Info, Warning, Error };

class Console {
  public:
    static void Info(const std::string& message) { Write(ConsoleLevel::Info, message); }
    static void Warning(const std::string& message) { Write(ConsoleLevel::Warning, message); }
    static void Error(const std::string& message) { Write(ConsoleLevel::Error, message); }
    // Writes to standard error, or to the sink when one is set.
    static void Write(ConsoleLevel level, const std::string& message);
    // Replaces the destination of console lines (tests capture them); empty restores stderr.
    static void SetSink(std::function<void(ConsoleLevel, const std::string&)> sink);
};

}  // namespace platform
