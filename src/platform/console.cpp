// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.h"

#include <cstdio>

namespace platform {
namespace {
// Sends console lines to one process-wide sink or to standard error. The sink is a function-local
// static, built on first use, which SetSink replaces through the returned reference.
std::function<void(ConsoleLevel, const std::string&)>& Sink() {
    static std::function<void(ConsoleLevel, const std::string&)> sink;
    return sink;
}
}  // namespace

void Console::Write(ConsoleLevel level, const std::string& message) {
    // A sink gets the bare message and its level; the prefixes are for stderr only.
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    const char* prefix = level == ConsoleLevel::Error     ? "error: "
                         : level == ConsoleLevel::Warning ? "warning: "
                                                          : "";
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

void Console::SetSink(std::function<void(ConsoleLevel, const std::string&)> sink) {
    Sink() = std::move(sink);
}

}  // namespace platform
