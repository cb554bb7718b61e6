// SPDX-License-Identifier: GPL-3.0-or-later
// game/scene/table_words: the table in words, for a screen reader: what changed between two tables
// (a move, a deal, an undo, a card turned, a suit completed) and each column as a line.
// Columns are named from 1, as a player counts them. Pure functions of table values.
#pragma once

#include <string>
#include <vector>

#include "solver/position.h"

namespace table_words {

// "7♠", "10♥", "A♦", "K♣"; "" for no card.
std::string CardName(solver::Card card);

// What turned `before` into `after`, one sentence a thing: "7♠ from column 3 onto 8♥ in
// column 5.", "9♦ turned up in column 3.", "Spades completed: 1 of 8 suits.", a deal or an
// undo. Empty when the two are equal or the change is no single step (a new game, a load).
std::vector<std::string> Change(const solver::Position& before, const solver::Position& after);

// One line a column ("Column 2: 4 face down, 9♥ 8♥."; "Column 5: empty."), then the stock
// and the completed suits.
std::vector<std::string> Columns(const solver::Position& table);

}  // namespace table_words
