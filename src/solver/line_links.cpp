// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/line_links.h"

#include <algorithm>

namespace solver {

std::vector<Position> Along(const Position& start, const std::vector<Move>& moves) {
    std::vector<Position> positions{start};
    positions.reserve(moves.size() + 1);
    for (const Move& m : moves) {
        Position next = positions.back();
        // A result shorter than moves.size() + 1 tells the caller that a move was refused; the
        // start is in it even then.
        if (!next.Apply(m)) break;
        positions.push_back(next);
    }
    return positions;
}

namespace {

// How the columns of `later` lie in `now`, which holds the same columns in another order:
// column c of later is column order[c] of now. False when they are not the same columns.
bool ColumnOrder(const Position& later, const Position& now,
                 std::array<std::uint8_t, Position::Columns>& order) {
    // Each column of now is given out once, so two equal columns, such as two empty ones, get
    // different partners and order stays a permutation.
    std::array<bool, Position::Columns> used{};
    for (int c = 0; c < Position::Columns; ++c) {
        int found = -1;
        for (int d = 0; d < Position::Columns && found < 0; ++d) {
            // Equal sizes also keep the card comparison below within both columns.
            if (used[static_cast<std::size_t>(d)] || now.Size(d) != later.Size(c) ||
                now.FaceDown(d) != later.FaceDown(c))
                continue;
            if (std::equal(later.ColumnCards(c), later.ColumnCards(c) + later.Size(c),
                           now.ColumnCards(d)))
                found = d;
        }
        if (found < 0) return false;
        used[static_cast<std::size_t>(found)] = true;
        order[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(found);
    }
    return true;
}

}  // namespace

// The line is held by reference, so the caller's vector must outlive this object and stay
// unchanged.
LineLinks::LineLinks(const std::vector<Position>& line, int depth) : line_(line), depth_(depth) {
    for (std::size_t j = 0; j < line.size(); ++j) {
        // A position that occurs twice on the line keeps its later index, which skips more of the
        // line.
        exact_[line[j].KeyOf(false)] = j;
        if (line[j].StockDeals() == 0) reordered_[line[j].KeyOf(true)] = j;
    }
}

std::optional<Link> LineLinks::From(const Position& p, long better) {
    better_ = better;
    best_.reset();
    visited_.clear();
    path_.clear();
    Position start = p;
    Walk(start, 0);
    return best_;
}

void LineLinks::Walk(Position& p, int depth) {
    // The exact look comes first: on equal gain Look keeps the earlier link, so one that needs no
    // renaming is preferred.
    Look(p, false);
    if (p.StockDeals() == 0) Look(p, true);
    if (depth == depth_) return;
    std::vector<Move> moves;
    p.LegalMoves(moves);
    for (const Move& m : moves) {
        Position q = p;
        if (!q.Apply(m)) continue;
        const Key key = q.KeyOf(false);
        const auto seen = visited_.find(key);
        // Reached again in fewer moves, a position must be walked again, since more depth is left
        // below it. With depth 3, one first met after 3 moves was not expanded; met after 1, it
        // has two moves to go.
        if (seen != visited_.end() && seen->second <= depth + 1) continue;
        visited_[key] = depth + 1;
        path_.push_back(m);
        Walk(q, depth + 1);
        path_.pop_back();
    }
}

void LineLinks::Look(const Position& p, bool reordered) {
    const auto& table = reordered ? reordered_ : exact_;
    const auto found = table.find(p.KeyOf(reordered));
    if (found == table.end()) return;
    // Landing on index 15 after 2 moves gains 13; with better at 10, the line's own index of p,
    // that saves 3 moves.
    const long gain = static_cast<long>(found->second) - static_cast<long>(path_.size());
    if (gain <= better_) return;
    if (best_ && gain <= static_cast<long>(best_->to) - static_cast<long>(best_->path.size()))
        return;
    best_ = Link{found->second, path_, reordered};
}

std::vector<Move> LineLinks::Joined(const Position& from, const Link& link,
                                    const std::vector<Move>& lineMoves) const {
    std::array<std::uint8_t, Position::Columns> order;
    for (int c = 0; c < Position::Columns; ++c)
        order[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    if (link.reordered) {
        // The path is replayed to see where the columns really lie, so from must be the position
        // the link was searched from.
        Position reached = from;
        for (const Move& m : link.path) reached.Apply(m);
        if (!ColumnOrder(line_[link.to], reached, order)) return {};
    }
    std::vector<Move> moves = link.path;
    for (std::size_t k = link.to; k < lineMoves.size(); ++k) {
        Move m = lineMoves[k];
        // With order[3] = 5 and order[7] = 2, the line's 3>7 becomes 5>2. A deal's from is 255,
        // far outside order, so it is copied as it is.
        if (!m.IsDeal()) m = {order[m.from], order[m.to]};
        moves.push_back(m);
    }
    return moves;
}

}  // namespace solver
