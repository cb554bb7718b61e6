// SPDX-License-Identifier: GPL-3.0-or-later
// solver/line_links: short ways onto a known line of play. Given the positions a win goes
// through, it searches a few moves of every legal kind from a position for one of them: the
// same table, or once the stock is empty the same columns in another order. The shortening
// uses it to cut detours out of a win; the repair, to join a table the player reached to the
// win known before the move.
#pragma once

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "solver/position.h"

namespace solver {

// The positions a line goes through: element i is the one before moves[i], the last the one
// after them all. It stops at a move that is not legal.
std::vector<Position> Along(const Position& start, const std::vector<Move>& moves);

// A way from a position onto the line.
struct Link {
    std::size_t to = 0;      // the index of the line's position reached
    std::vector<Move> path;  // the moves that reach it
    bool reordered = false;  // reached with its columns in another order
};

class LineLinks {
  public:
    LineLinks(const std::vector<Position>& line, int depth);

    // The link from p, within the depth, that lands furthest along the line for its moves
    // (the largest to - path length), if one beats `better`: a link counts only where
    // to - path length > better.
    std::optional<Link> From(const Position& p, long better);

    // The moves of a win from the link's start: its path, then the line's moves from where it
    // lands, renamed to the columns where the reordered columns now lie. Empty when the
    // columns cannot be matched.
    std::vector<Move> Joined(const Position& from, const Link& link,
                             const std::vector<Move>& lineMoves) const;

  private:
    void Walk(Position& p, int depth);
    void Look(const Position& p, bool reordered);

    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return static_cast<std::size_t>(k.a ^ (k.b * 31));
        }
    };
    const std::vector<Position>& line_;
    int depth_;
    std::unordered_map<Key, std::size_t, KeyHash> exact_, reordered_;
    std::unordered_map<Key, int, KeyHash> visited_;
    long better_ = 0;
    std::vector<Move> path_;
    std::optional<Link> best_;
};

}  // namespace solver
