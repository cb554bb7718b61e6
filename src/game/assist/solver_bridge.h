// SPDX-License-Identifier: GPL-3.0-or-later
// game/assist/solver_bridge: the one place where the game and the solver meet. It builds a solver
// position from the table (General::Cards, General::Board, the stock) and plays solver moves
// through the game's own move code, the code a press runs (TryMove, the stock deal).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "solver/position.h"

namespace solver_bridge {

// The game on the table as a position: each column from its placeholder up with the faces as
// they lie, the stock groups still to deal, the removed suits. Nothing when the table holds
// no game or is inconsistent (a broken chain, a face-down card above a face-up one, a stock
// that is not where a dealt game keeps it).
std::optional<solver::Position> PositionFromTable();

// A fingerprint of what PositionFromTable reads (each column's cards and faces, the stock
// left, the removed suits), cheap enough for every frame: the position is built again only
// when it changed. Equal tables give equal signatures.
std::uint64_t TableSignature();

// Plays one move as the player's action would: the top card of column `from` tried onto the
// top card of column `to` through PlayingCard::TryMove, or a stock deal. False when the game
// refuses it.
bool PlayMove(const solver::Move& move);

struct ReplayResult {
    bool won = false;        // every move was taken and the game ended won
    std::size_t played = 0;  // moves the game took
    std::string error;       // why not, when not won
};

// Plays the moves one by one on the table through PlayMove and checks after each that the
// table is what the solver expects. This changes the game in progress (and a win counts as
// one): it is for tests and tools on the headless runtime, with the start position dealt.
ReplayResult ReplayThroughGame(const std::vector<solver::Move>& moves);

}  // namespace solver_bridge
