// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/shorten.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace solver {

namespace {

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return static_cast<std::size_t>(k.a ^ (k.b * 31));
    }
};

// Cuts every stretch between two visits of the same position (exact, columns in place, so
// that the moves after it still name the right columns).
std::vector<Move> CutCycles(const Position& start, const std::vector<Move>& moves) {
    std::vector<Move> out;
    std::vector<Key> keys;  // keys[i]: the position before out[i]
    std::unordered_map<Key, std::size_t, KeyHash> at;
    Position p = start;
    at[p.KeyOf(false)] = 0;
    keys.push_back(p.KeyOf(false));
    for (const Move& m : moves) {
        if (!p.Apply(m)) return moves;
        out.push_back(m);
        const Key k = p.KeyOf(false);
        auto found = at.find(k);
        if (found != at.end()) {
            const std::size_t back = found->second;
            for (std::size_t i = back + 1; i < keys.size(); ++i) at.erase(keys[i]);
            out.resize(back);
            keys.resize(back + 1);
            continue;
        }
        at[k] = out.size();
        keys.push_back(k);
    }
    return out;
}

}  // namespace

std::vector<Move> Shorten(const Position& start, std::vector<Move> moves) {
    if (!ReplayWins(start, moves)) return moves;
    moves = CutCycles(start, moves);
    for (int pass = 0; pass < 3; ++pass) {
        bool changed = false;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            if (moves[i].IsDeal()) continue;
            // Without this move at all.
            std::vector<Move> trial = moves;
            trial.erase(trial.begin() + static_cast<std::ptrdiff_t>(i));
            if (ReplayWins(start, trial)) {
                moves = std::move(trial);
                changed = true;
                --i;
                continue;
            }
            // The next move out of the column this one went to: a second hop of the same cards
            // (joined into one move) or their way back (both dropped).
            for (std::size_t j = i + 1; j < moves.size(); ++j) {
                if (moves[j].IsDeal()) break;
                if (moves[j].from != moves[i].to && moves[j].to != moves[i].to) continue;
                if (moves[j].from != moves[i].to) break;
                trial = moves;
                if (moves[j].to == moves[i].from) {
                    trial.erase(trial.begin() + static_cast<std::ptrdiff_t>(j));
                    trial.erase(trial.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    trial[i].to = moves[j].to;
                    trial.erase(trial.begin() + static_cast<std::ptrdiff_t>(j));
                }
                if (ReplayWins(start, trial)) {
                    moves = std::move(trial);
                    changed = true;
                }
                break;
            }
        }
        moves = CutCycles(start, moves);
        if (!changed) break;
    }
    return moves;
}

namespace {

// The positions a line goes through: positions[i] is the one before moves[i].
std::vector<Position> Along(const Position& start, const std::vector<Move>& moves) {
    std::vector<Position> positions{start};
    positions.reserve(moves.size() + 1);
    for (const Move& m : moves) {
        positions.push_back(positions.back());
        positions.back().Apply(m);
    }
    return positions;
}

// How the columns of `later` lie in `now`, which holds the same columns in another order:
// column c of later is column order[c] of now. False when they are not the same columns.
bool ColumnOrder(const Position& later, const Position& now,
                 std::array<std::uint8_t, Position::Columns>& order) {
    std::array<bool, Position::Columns> used{};
    for (int c = 0; c < Position::Columns; ++c) {
        int found = -1;
        for (int d = 0; d < Position::Columns && found < 0; ++d) {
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

// A shorter way from one position of a line to a later one.
struct Cut {
    std::size_t to = 0;      // the index of the later position
    std::vector<Move> path;  // from the earlier one
    bool reordered = false;  // reached with its columns in another order
    int Gain(std::size_t from) const {
        return static_cast<int>(to - from) - static_cast<int>(path.size());
    }
};

class CutFinder {
  public:
    CutFinder(const std::vector<Position>& positions, int depth)
        : positions_(positions), depth_(depth) {
        for (std::size_t j = 0; j < positions.size(); ++j) {
            exact_[positions[j].KeyOf(false)] = j;
            if (positions[j].StockDeals() == 0) reordered_[positions[j].KeyOf(true)] = j;
        }
    }

    // The cut from position i that saves the most moves, if any saves one.
    std::optional<Cut> From(std::size_t i) {
        from_ = i;
        best_.reset();
        visited_.clear();
        path_.clear();
        Position p = positions_[i];
        Walk(p, 0);
        return best_;
    }

  private:
    void Walk(Position& p, int depth) {
        if (depth > 0) {
            Look(p, false);
            if (p.StockDeals() == 0) Look(p, true);
        }
        if (depth == depth_) return;
        std::vector<Move> moves;
        p.LegalMoves(moves);
        for (const Move& m : moves) {
            Position q = p;
            if (!q.Apply(m)) continue;
            const Key key = q.KeyOf(false);
            auto seen = visited_.find(key);
            if (seen != visited_.end() && seen->second <= depth + 1) continue;
            visited_[key] = depth + 1;
            path_.push_back(m);
            Walk(q, depth + 1);
            path_.pop_back();
        }
    }

    void Look(const Position& p, bool reordered) {
        const auto& table = reordered ? reordered_ : exact_;
        const auto found = table.find(p.KeyOf(reordered));
        if (found == table.end() || found->second <= from_ + path_.size()) return;
        Cut cut{found->second, path_, reordered};
        if (!best_ || cut.Gain(from_) > best_->Gain(from_)) best_ = std::move(cut);
    }

    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return static_cast<std::size_t>(k.a ^ (k.b * 31));
        }
    };
    const std::vector<Position>& positions_;
    int depth_;
    std::unordered_map<Key, std::size_t, KeyHash> exact_, reordered_;
    std::unordered_map<Key, int, KeyHash> visited_;
    std::size_t from_ = 0;
    std::vector<Move> path_;
    std::optional<Cut> best_;
};

}  // namespace

std::vector<Move> ShortenBySearch(const Position& start, std::vector<Move> moves, int depth) {
    if (!ReplayWins(start, moves)) return moves;
    std::vector<Position> positions = Along(start, moves);
    std::optional<CutFinder> finder;
    finder.emplace(positions, depth);
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const std::optional<Cut> cut = finder->From(i);
        if (!cut) continue;
        std::vector<Move> trial(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(i));
        trial.insert(trial.end(), cut->path.begin(), cut->path.end());
        std::array<std::uint8_t, Position::Columns> order;
        for (int c = 0; c < Position::Columns; ++c)
            order[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        if (cut->reordered) {
            Position reached = positions[i];
            for (const Move& m : cut->path) reached.Apply(m);
            if (!ColumnOrder(positions[cut->to], reached, order)) continue;
        }
        for (std::size_t k = cut->to; k < moves.size(); ++k) {
            Move m = moves[k];
            if (!m.IsDeal()) m = {order[m.from], order[m.to]};
            trial.push_back(m);
        }
        if (!ReplayWins(start, trial)) continue;  // a key that matched another table
        moves = std::move(trial);
        positions = Along(start, moves);
        finder.emplace(positions, depth);
        --i;  // this position may have a further cut
    }
    return moves;
}

std::vector<Move> ShortenThoroughly(const Position& start, std::vector<Move> moves, int depth) {
    for (;;) {
        const std::size_t before = moves.size();
        moves = ShortenBySearch(start, Shorten(start, std::move(moves)), depth);
        if (moves.size() >= before) return moves;
    }
}

}  // namespace solver
