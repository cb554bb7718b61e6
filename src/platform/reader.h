// SPDX-License-Identifier: GPL-3.0-or-later
// platform/reader: what the game hands to the system's screen reader. The browser front end
// puts the words in a live region of the page and the columns in a hidden list a reader can
// walk; the desktop and the headless runtime keep the last of them, for the tests.
#pragma once

#include <string>
#include <vector>

namespace platform {

class ReaderOutput {
  public:
    virtual ~ReaderOutput() = default;
    // Words to be read out now (a move, a deal, a window that opened).
    virtual void Say(const std::string& words) = 0;
    // The table as a list a reader can walk, one line a column.
    virtual void ShowColumns(const std::vector<std::string>& lines) = 0;
};

// Keeps what it is handed: every line said, and the columns last shown.
class KeptReaderOutput : public ReaderOutput {
  public:
    void Say(const std::string& words) override { said.push_back(words); }
    void ShowColumns(const std::vector<std::string>& lines) override { columns = lines; }

    std::vector<std::string> said;
    std::vector<std::string> columns;
};

}  // namespace platform
