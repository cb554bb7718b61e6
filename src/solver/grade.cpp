// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/grade.h"

#include <random>
#include <unordered_set>

namespace solver {
namespace {

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return static_cast<std::size_t>(k.a ^ (k.b * 0x9e3779b97f4a7c15ull));
    }
};

// How much the greedy player wants a move; 0: it would rather deal than make it.
int Priority(const Position& p, const Move& m) {
    const int k = p.MovedCount(m);
    if (k <= 0) return 0;
    const int size = p.Size(m.from);
    const Card foot = p.At(m.from, size - k);
    const int below = size - k - 1;  // the card the foot lies on, or -1
    const bool reveals = below >= 0 && below == p.FaceDown(m.from) - 1;
    // Taking a card off the one above it in its own suit undoes a build: never worth it alone.
    const bool breaksBuild = below >= 0 && p.FaceUp(m.from, below) &&
                             RankOf(p.At(m.from, below)) == RankOf(foot) + 1 &&
                             SuitOf(p.At(m.from, below)) == SuitOf(foot);
    const bool intoEmpty = p.Size(m.to) == 0;
    const bool sameSuit = !intoEmpty && SuitOf(p.Top(m.to)) == SuitOf(foot);
    if (sameSuit && !breaksBuild) return reveals ? 6 : 5;
    if (reveals) return 4;
    if (breaksBuild) return 0;
    if (below < 0) return 0;  // a whole column to another place gains nothing
    if (intoEmpty) return 1;
    // Onto a card one higher of another suit: frees the card under the foot.
    return RankOf(p.At(m.from, below)) == RankOf(foot) + 1 ? 0 : 2;
}

}  // namespace

PlayoutResult GreedyPlayout(const Position& start, std::uint64_t seed, int maxActions) {
    std::mt19937_64 random(seed);
    Position p = start;
    std::unordered_set<Key, KeyHash> seen;
    seen.insert(p.KeyOf(false));
    std::vector<Move> moves, best;
    PlayoutResult result;
    while (!p.Won() && result.actions < maxActions) {
        p.LegalMoves(moves);
        best.clear();
        int top = 0;
        bool canDeal = false;
        for (const Move& m : moves) {
            if (m.IsDeal()) {
                canDeal = true;
                continue;
            }
            const int priority = Priority(p, m);
            if (priority == 0 || priority < top) continue;
            Position next = p;
            if (!next.Apply(m) || seen.count(next.KeyOf(false))) continue;
            if (priority > top) best.clear();
            top = priority;
            best.push_back(m);
        }
        Move chosen;
        if (!best.empty())
            chosen = best[static_cast<std::size_t>(random() % best.size())];
        else if (canDeal)
            chosen = Move::Deal();
        else
            break;
        p.Apply(chosen);
        seen.insert(p.KeyOf(false));
        ++result.actions;
    }
    result.removed = p.RemovedCount();
    // Cards that left the table in a removed suit were turned up on the way.
    result.uncovered = start.FaceDownCards() - p.FaceDownCards();
    return result;
}

Ease MeasureEase(const Position& start, int playouts, std::uint64_t base) {
    Ease ease;
    if (playouts <= 0) return ease;
    int removed = 0, won = 0, uncovered = 0;
    for (int i = 0; i < playouts; ++i) {
        const PlayoutResult r = GreedyPlayout(start, base + static_cast<std::uint64_t>(i));
        removed += r.removed;
        won += r.removed >= Position::Suits;
        uncovered += r.uncovered;
    }
    ease.meanRemoved = static_cast<double>(removed) / playouts;
    ease.winRate = static_cast<double>(won) / playouts;
    const int down = start.FaceDownCards();
    ease.meanUncovered = down ? static_cast<double>(uncovered) / playouts / down : 1.0;
    ease.score = ease.meanRemoved + ease.meanUncovered + 2 * ease.winRate;
    return ease;
}

}  // namespace solver
