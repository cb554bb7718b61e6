// SPDX-License-Identifier: GPL-3.0-or-later
// game/deals/game_facts: what the coach knows of the game on the table, for whoever keeps a record
// of it: the deal's grade and whether it is the deal of the day.
#pragma once

#include <optional>

#include "game/deals/deal_grades.h"

class GameFacts {
  public:
    // The grade of the game on the table; none with no game or an ungraded deal.
    static std::optional<Grade> CurrentGrade();
    // The game on the table is a deal of the day (of the date it was started on).
    static bool CurrentIsDaily();
};
