// SPDX-License-Identifier: GPL-3.0-or-later
// game/scene/screen_reader: the game told to the system's screen reader (the runtime's reader
// output). It listens to the game's changes and, at its step of the frame after one, reads
// the table and says what happened (a move, a deal, an undo, a turned card, a completed suit)
// and shows the columns as a list; it says the status line when its answer changes and the
// title and default button of each window that comes to the front.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/component.h"
#include "solver/position.h"

namespace platform {
class GameObject;
}

class ScreenReader : public platform::Component {
  public:
    static constexpr const char* ObjectName = "ScreenReader";  // its object in the table scene

    // "Pause. Default button: Continue.": the window's title and the button Return presses;
    // "" for no window.
    static std::string WindowWords(platform::GameObject* window);

    void Awake() override;
    void Update() override;

  private:
    void ReadTable(std::string& words);
    void ReadStatus(std::string& words);
    void ReadWindow(std::string& words);

    std::optional<solver::Position> table_;  // the table last read
    bool tableTold_ = false;                 // a change of the table was told since
    bool dealTold_ = false;                  // a new game or a restart was dealt since
    std::string status_;                     // the last answer of the status line said
    std::uint64_t window_ = 0;               // the window in front last said (0: none)
};
