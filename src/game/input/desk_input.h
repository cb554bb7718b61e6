// SPDX-License-Identifier: GPL-3.0-or-later
// game/input/desk_input: the keys, and the right button, for playing at a desk. Each key acts
// exactly when the matching button could be pressed, through the same action: the play keys
// only on the table while a game runs and no window is shown, the window keys only in the
// window in front (Return presses its default button). Ctrl+Q ends the program from
// anywhere, saved as on closing the window. It also keeps the window title up to date.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/component.h"
#include "platform/keys.h"

namespace platform {
class GameObject;
}

class DeskInput : public platform::Component {
  public:
    void Update() override;

    // The table takes play keys: a game runs and no window or settings are open.
    static bool OnTable();
    // One key going down, as the frame loop hands it over.
    static void HandleKey(const platform::KeyPress& press);
    // Presses the stock, as the pointer would: the next deal, when there is one.
    static void PressStock();

  private:
    static void TableKey(const platform::KeyPress& press);
    static void WindowKey(const platform::KeyPress& press);
    // The window in front, when it is shown: the pop-up, else the settings, else the active one.
    static platform::GameObject* FrontWindow();
    // Presses the first shown, interactive button under root whose action is one of actions
    // (any default button for an empty list); false when there is none.
    static bool PressIn(platform::GameObject* root, std::initializer_list<const char*> actions);
    // Presses a button of the table by its object name.
    static bool PressTableButton(const std::string& name);
};
