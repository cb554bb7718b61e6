// SPDX-License-Identifier: GPL-3.0-or-later
// hints/hint_notice: the short line under the hint button that says "No useful move found"
// after Hint was pressed with no suggestion and no stock deal left; it goes with the next
// change of the table and while a window stops the game.
#pragma once

#include "platform/component.h"

class HintNotice : public platform::Component {
  public:
    // The text for now: Hint::NoUsefulMoveText or "".
    static const char* Text();
    // Keeps the label's text equal to Text(), marking the scene changed only on a change.
    void Update() override;
};
