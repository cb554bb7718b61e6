// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a data file the way the next start of the program would: once the background writer
// has written (or failed to write) everything handed to it.
#pragma once

#include <string>

#include "platform/files.h"
#include "save/data_file.h"

// The file's text once the writer is idle; empty when the file cannot be read.
inline std::string ReadWrittenFile(const std::string& path) {
    data_file::WaitUntilWritten();  // the writer thread may still hold the newest bytes
    std::string text, error;
    platform::Files::ReadAllText(path, text, error);
    return text;
}
