// SPDX-License-Identifier: GPL-3.0-or-later
// Switches the process to a locale that writes numbers with a decimal comma, compiling one
// into dir when the system has none installed. False when neither works (no localedef).
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

inline bool UseDecimalCommaLocale(const TempDir& dir) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) return true;
    // localedef may warn and still write the locale, so its exit code is not the test.
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + dir.str() + "/de_DE.UTF-8' >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());
    setenv("LOCPATH", dir.str().c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

inline void UseClassicLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}
