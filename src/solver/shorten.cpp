// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/shorten.h"

#include <optional>
#include <unordered_map>

#include "solver/line_links.h"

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

std::vector<Move> ShortenBySearch(const Position& start, std::vector<Move> moves, int depth) {
    if (!ReplayWins(start, moves)) return moves;
    std::vector<Position> positions = Along(start, moves);
    std::optional<LineLinks> links;
    links.emplace(positions, depth);
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const std::optional<Link> link = links->From(positions[i], static_cast<long>(i));
        if (!link) continue;
        const std::vector<Move> tail = links->Joined(positions[i], *link, moves);
        if (tail.empty()) continue;
        std::vector<Move> trial(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(i));
        trial.insert(trial.end(), tail.begin(), tail.end());
        if (!ReplayWins(start, trial)) continue;  // a key that matched another table
        moves = std::move(trial);
        positions = Along(start, moves);
        links.emplace(positions, depth);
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
