// SPDX-License-Identifier: GPL-3.0-or-later
// game/deals/deal_grades_state: the grade chosen in the variant choice and the graded deals dealt
// in this run, held by the game object (DealGrades grades the shipped deals). Includes no game
// class.
#pragma once

#include <array>
#include <cstdint>
#include <set>

enum class Grade { Any = 0, Easy = 1, Medium = 2, Hard = 3 };

struct DealGradesState {
    Grade Chosen = Grade::Any;  // Any (the default) leaves the choice to the game
    std::array<std::set<std::uint32_t>, 3> dealt;  // per variant (1, 2, 4 suits): taken in this run
};
