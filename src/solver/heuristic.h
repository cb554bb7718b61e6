// SPDX-License-Identifier: GPL-3.0-or-later
// solver/heuristic: how far a position looks from a win, for the order of the searches.
// Every card that is not yet where a won game needs it costs something: a face-down card
// most, a face-up card that lies on anything but the next higher card of its suit less, a
// card still in the stock like an unsorted one. A won table costs 0.
#pragma once

#include "solver/position.h"

namespace solver {

struct HeuristicWeights {
    int faceDown = 3;      // a card still face down
    int unsorted = 2;      // a face-up card on a card that does not take it
    int offSuit = 1;       // a face-up card on the next higher card of another suit
    int stock = 2;         // a card still in the stock
    int emptyColumn = -1;  // an empty column (a bonus)
};

// The part of the distance that column c's cards cost.
inline int ColumnDistance(const Position& p, int c, const HeuristicWeights& w = {}) {
    const int size = p.Size(c), down = p.FaceDown(c);
    if (size == 0) return w.emptyColumn;
    int cost = down * w.faceDown;
    for (int i = down; i < size; ++i) {
        const Card card = p.At(c, i);
        if (i == 0) {
            cost += RankOf(card) == 13 ? 0 : w.unsorted;
        } else if (i == down) {
            cost += w.unsorted;
        } else {
            const Card below = p.At(c, i - 1);
            if (below == card + 1) continue;
            cost += RankOf(below) == RankOf(card) + 1 ? w.offSuit : w.unsorted;
        }
    }
    return cost;
}

inline int Distance(const Position& p, const HeuristicWeights& w = {}) {
    int cost = 0;
    for (int c = 0; c < Position::Columns; ++c) cost += ColumnDistance(p, c, w);
    return cost + p.StockDeals() * Position::StockGroupSize * w.stock;
}

}  // namespace solver
