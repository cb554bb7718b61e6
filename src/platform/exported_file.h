// SPDX-License-Identifier: GPL-3.0-or-later
// platform/exported_file: hands the player a file written for them to take away (the
// history's CSV). On the desktop the file stays where it was written; in the browser, whose
// files the player cannot reach, the page offers it as a download
// (platform/web/exported_file_web.cpp).
#pragma once

#include <string>

namespace platform {

class ExportedFile {
  public:
    // Hands over the file at `path` and returns where the player finds it, as said after
    // "to": the path itself on the desktop, "history.csv in your downloads" in the browser.
    static std::string HandOver(const std::string& path);
};

}  // namespace platform
