// SPDX-License-Identifier: GPL-3.0-or-later
// An exhaustive search for the solver's tests: every legal move from every position, depth
// first, each table (columns in place) visited once, with none of the solver's keys, cuts or
// move order. It settles small tables, against which the solver's answers are held.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "solver/position.h"

namespace test_support {

enum class Known { Winnable, Unwinnable, TooBig };

// Winnable or Unwinnable, or TooBig once more than `limit` tables were seen.
inline Known DepthFirst(const solver::Position& start, std::size_t limit) {
    struct KeyHash {
        std::size_t operator()(const solver::Key& k) const { return static_cast<std::size_t>(k.a); }
    };
    if (start.Won()) return Known::Winnable;
    std::unordered_set<solver::Key, KeyHash> seen{start.KeyOf(false)};
    std::vector<solver::Position> stack{start};
    std::vector<solver::Move> moves;
    while (!stack.empty()) {
        const solver::Position p = stack.back();
        stack.pop_back();
        p.LegalMoves(moves);
        for (const solver::Move& m : moves) {
            solver::Position q = p;
            q.Apply(m);
            if (q.Won()) return Known::Winnable;
            if (seen.insert(q.KeyOf(false)).second) stack.push_back(q);
            if (seen.size() > limit) return Known::TooBig;
        }
    }
    return Known::Unwinnable;
}

}  // namespace test_support
