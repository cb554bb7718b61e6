// SPDX-License-Identifier: GPL-3.0-or-later
// game/demo/demo_record: whether the demo has played in the game on the table. Such a game counts
// as given up, once, and its win adds nothing to the statistics. A leaf: the save, the
// statistics and the win path read and reset it without knowing the demo.
#pragma once

class DemoRecord {
  public:
    static bool& UsedThisGame();  // false: the player alone played the game on the table
};
