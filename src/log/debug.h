// SPDX-License-Identifier: GPL-3.0-or-later
// log: the diagnostic log. Every part of the game logs through Debug; Debug prints to the
// platform console and, when file logging is on, appends to the day's file in <data>/Logs.
// Both switches are build settings (CMake SPIDER_DEBUG_BUILD, SPIDER_LOGGING), off as delivered.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "log/log_to_destiny.h"

namespace platform {
class GameObject;
}

class Debug {
  public:
    // Master switch: when false every operation returns at once.
    static bool isDebugBuild;
    // File switch: with isDebugBuild also on, messages go to the day's log file too.
    static bool isLogging;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // The same, with the console entry naming the scene object; the object is not written.
    static void Log(std::string_view message, const platform::GameObject* context);
    static void LogWarning(std::string_view message, const platform::GameObject* context);
    static void LogError(std::string_view message, const platform::GameObject* context);

    // Any object with a ToString() is logged by its text form.
    template <class T, class = decltype(std::declval<const T&>().ToString())>
    static void Log(const T& message) {
        Log(std::string_view(message.ToString()));
    }

    // The logs directory: the data directory followed by "/Logs".
    static const std::string& logsPath();
    // Back to the state before the first call, switches as built (test support).
    static void ResetState();

  private:
    enum class Level { Info, Warning, Error };
    static void Write(Level level, std::string_view message, const platform::GameObject* context);
};
