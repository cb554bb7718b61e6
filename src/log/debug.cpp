// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/debug.h"

#include <memory>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/game_object.h"

#ifndef SPIDER_DEBUG_BUILD
#define SPIDER_DEBUG_BUILD 0
#endif
#ifndef SPIDER_LOGGING
#define SPIDER_LOGGING 0
#endif

// Each switch starts at its build macro, which is 0 unless the build defines it, and ResetState
// puts the same values back.
bool Debug::isDebugBuild = SPIDER_DEBUG_BUILD;
bool Debug::isLogging = SPIDER_LOGGING;

namespace {

// Made at the first call of any Debug operation, as class initialisation.
struct DebugState {
    // Kept beside the logger because logsPath() hands out a reference to it, which stays valid
    // until ResetState destroys the state.
    std::string logsPath;
    std::unique_ptr<LogToDestiny> toDestiny;
};

// Holds the pointer apart from State(), so that ResetState can drop the state without first
// building one.
std::unique_ptr<DebugState>& StatePointer() {
    static std::unique_ptr<DebugState> state;
    return state;
}

DebugState& State() {
    auto& state = StatePointer();
    if (!state) {
        state = std::make_unique<DebugState>();
        // The path is set first because the logger's constructor takes it, and that constructor
        // also creates the directory.
        state->logsPath = platform::Files::PersistentDataPath() + "/Logs";
        state->toDestiny = std::make_unique<LogToDestiny>(state->logsPath);
    }
    return *state;
}

}  // namespace

const std::string& Debug::logsPath() {
    return State().logsPath;
}

void Debug::ResetState() {
    // The next call builds a new logger, which takes its file name from that moment's date and may
    // report a write failure again.
    StatePointer().reset();
    isDebugBuild = SPIDER_DEBUG_BUILD;
    isLogging = SPIDER_LOGGING;
}

void Debug::Write(Level level, std::string_view message, const platform::GameObject* context) {
    // Fetched ahead of the switch test, so even a call that prints nothing sets up the path and
    // the logger.
    DebugState& state = State();
    if (!isDebugBuild) return;
    std::string text(message);
    // With the message "moved" and an object named "Card", the console shows "moved (Card)" while
    // the file gets plain "moved".
    std::string consoleText = context ? text + " (" + context->name() + ")" : text;
    switch (level) {
        case Level::Info:
            platform::Console::Info(consoleText);
            break;
        case Level::Warning:
            platform::Console::Warning(consoleText);
            break;
        case Level::Error:
            platform::Console::Error(consoleText);
            break;
    }
    // Reached only with isDebugBuild on, so a line in the file needs both switches.
    if (!isLogging) return;
    switch (level) {
        case Level::Info:
            state.toDestiny->Info(text);
            break;
        case Level::Warning:
            state.toDestiny->Warning(text);
            break;
        case Level::Error:
            state.toDestiny->Error(text);
            break;
    }
}

void Debug::Log(std::string_view message) {
    Write(Level::Info, message, nullptr);
}
void Debug::LogWarning(std::string_view message) {
    Write(Level::Warning, message, nullptr);
}
void Debug::LogError(std::string_view message) {
    Write(Level::Error, message, nullptr);
}
void Debug::Log(std::string_view message, const platform::GameObject* context) {
    Write(Level::Info, message, context);
}
void Debug::LogWarning(std::string_view message, const platform::GameObject* context) {
    Write(Level::Warning, message, context);
}
void Debug::LogError(std::string_view message, const platform::GameObject* context) {
    Write(Level::Error, message, context);
}
