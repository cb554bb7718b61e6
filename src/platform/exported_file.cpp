// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/exported_file.h"

namespace platform {

// The desktop player finds the file where it was written.
std::string ExportedFile::HandOver(const std::string& path) {
    return path;
}

}  // namespace platform
