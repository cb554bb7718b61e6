// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/prover.h"

#include <algorithm>

#include "solver/heuristic.h"
#include "solver/transposition.h"

namespace solver {

void ProverMoves(const Position& p, std::vector<Move>& moves) {
    moves.clear();
    // With the stock empty, empty columns are interchangeable: one of them stands for all.
    int firstEmpty = -1;
    if (p.StockDeals() == 0)
        for (int c = 0; c < Position::Columns && firstEmpty < 0; ++c)
            if (p.Size(c) == 0) firstEmpty = c;
    for (int from = 0; from < Position::Columns; ++from) {
        const int size = p.Size(from);
        if (size == 0) continue;
        for (int to = 0; to < Position::Columns; ++to) {
            const Move m{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)};
            const int count = p.MovedCount(m);
            if (count == 0) continue;
            if (p.Size(to) == 0 && (count == size || (firstEmpty >= 0 && to != firstEmpty)))
                continue;
            moves.push_back(m);
        }
    }
    if (p.StockDeals() > 0) moves.push_back(Move::Deal());
}

namespace {

struct Frame {
    Position position;
    Key key;
    std::vector<Move> moves;  // best first
    std::size_t next = 0;
};

// The moves of p ordered by how near a win each leaves the table.
void OrderedMoves(const Position& p, std::vector<Move>& moves) {
    ProverMoves(p, moves);
    std::vector<std::pair<int, Move>> scored;
    scored.reserve(moves.size());
    for (const Move& m : moves) {
        Position q = p;
        q.Apply(m);
        scored.push_back({q.Won() ? -1000000 : Distance(q), m});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < moves.size(); ++i) moves[i] = scored[i].second;
}

}  // namespace

SearchResult Prove(const Position& start, const Budget& budget) {
    BudgetGuard guard(budget);
    SearchResult result;
    if (start.Won()) {
        result.verdict = Verdict::Won;
        return result;
    }
    KeySet seen(budget.memoryBytes / 2);
    const std::size_t frameLimit =
        std::max<std::size_t>(64, budget.memoryBytes / 2 / (sizeof(Frame) + 64 * sizeof(Move)));
    bool tableFull = false;
    std::vector<Frame> stack;
    stack.reserve(256);
    stack.push_back({start, start.KeyOf(true), {}, 0});
    seen.Add(stack.back().key, guard);
    OrderedMoves(start, stack.back().moves);
    ++result.nodes;
    auto bytes = [&] {
        return seen.Bytes() + stack.capacity() * (sizeof(Frame) + 64 * sizeof(Move));
    };
    while (!stack.empty()) {
        const StopReason stop = guard.Check();
        if (stop != StopReason::Finished) {
            result.stop = stop;
            result.seconds = guard.Seconds();
            return result;
        }
        Frame& top = stack.back();
        if (top.next == top.moves.size()) {
            stack.pop_back();
            continue;
        }
        const Move m = top.moves[top.next++];
        Position q = top.position;
        q.Apply(m);
        if (q.Won()) {
            for (std::size_t i = 0; i < stack.size(); ++i)
                result.moves.push_back(stack[i].moves[stack[i].next - 1]);
            result.verdict = Verdict::Won;
            result.seconds = guard.Seconds();
            return result;
        }
        const Key key = q.KeyOf(true);
        if (!tableFull) {
            const KeySet::Insert added = seen.Add(key, guard);
            if (added == KeySet::Insert::Present) continue;
            if (added == KeySet::Insert::Cancelled) {
                result.stop = StopReason::Cancelled;
                result.seconds = guard.Seconds();
                return result;
            }
            tableFull = added == KeySet::Insert::Full;
        }
        // Without room in the table, positions are no longer remembered; a line that comes
        // back to a position on itself still must not go round for ever.
        if (tableFull) {
            if (seen.Contains(key)) continue;
            bool onPath = false;
            for (const Frame& f : stack) onPath = onPath || f.key == key;
            if (onPath) continue;
        }
        if (stack.size() >= frameLimit) {
            result.stop = StopReason::Memory;
            result.seconds = guard.Seconds();
            return result;
        }
        Frame frame{q, key, {}, 0};
        OrderedMoves(q, frame.moves);
        stack.push_back(std::move(frame));
        ++result.nodes;
        result.peakBytes = std::max(result.peakBytes, bytes());
    }
    result.verdict = Verdict::Lost;
    result.seconds = guard.Seconds();
    return result;
}

}  // namespace solver
