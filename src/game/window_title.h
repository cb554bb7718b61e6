// game/window_title: the text of the window's title, the one place it is made. It names the
// game and what is on the table: "Spider Patience — deal 123456, two suits", without the
// deal when its number is unknown, and only "Spider Patience" when no game is on the table.
#pragma once

#include <string>

#include "platform/component.h"

std::string WindowTitle();

// Keeps the runtime's window title equal to WindowTitle(); the window shows it.
class WindowTitleKeeper : public platform::Component {
  public:
    void Update() override;
};
