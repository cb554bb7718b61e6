// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/prover.h"

#include <algorithm>

#include "solver/heuristic.h"
#include "solver/transposition.h"

namespace solver {

void ProverMoves(const Position& p, std::vector<Move>& moves) {
    moves.clear();
    // With the stock empty, empty columns are interchangeable: one of them stands for all, and
    // a column's whole run moved into an empty column only swaps two columns. While a deal is
    // left neither holds: the deal puts a different card on each column, so which column holds
    // the run decides which card lands on it.
    const bool interchangeable = p.StockDeals() == 0;
    int firstEmpty = -1;
    if (interchangeable)
        for (int c = 0; c < Position::Columns && firstEmpty < 0; ++c)
            if (p.Size(c) == 0) firstEmpty = c;
    for (int from = 0; from < Position::Columns; ++from) {
        const int size = p.Size(from);
        if (size == 0) continue;
        for (int to = 0; to < Position::Columns; ++to) {
            const Move m{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)};
            const int count = p.MovedCount(m);
            if (count == 0) continue;
            if (interchangeable && p.Size(to) == 0 && (count == size || to != firstEmpty)) continue;
            moves.push_back(m);
        }
    }
    if (p.StockDeals() > 0) moves.push_back(Move::Deal());
}

namespace {

// One position on the line being searched. The position itself is not kept: the search holds
// one table and makes and takes back moves on it, so that a frame is a few bytes and the line
// can be long within the memory budget. Its moves lie in one list shared by all frames.
struct Frame {
    Key key;
    std::uint32_t first = 0, end = 0;  // its moves in the shared list, best first
    std::uint32_t next = 0;            // the next of them to try
    Position::Change change;           // how the table came here from the frame below
};

// Appends the moves of p to `list`, ordered by how near a win each leaves the table.
void OrderedMoves(Position& p, std::vector<Move>& scratch,
                  std::vector<std::pair<int, Move>>& scored, std::vector<Move>& list) {
    ProverMoves(p, scratch);
    scored.clear();
    for (const Move& m : scratch) {
        Position::Change change;
        p.Apply(m, change);
        scored.push_back({p.Won() ? -1000000 : Distance(p), m});
        p.Undo(change);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& s : scored) list.push_back(s.second);
}

}  // namespace

SearchResult Prove(const Position& start, const Budget& budget) {
    BudgetGuard guard(budget);
    SearchResult result;
    if (start.Won()) {
        result.verdict = Verdict::Won;
        return result;
    }
    // Half the budget for the table of positions seen, half for the line: two thirds of that for
    // its frames, a third for their moves (measured on late four-suit tables, the split that
    // stops least often for room). Both lists are reserved whole at the start, so that they
    // never grow past their share (pages not used cost nothing).
    KeySet seen(budget.memoryBytes / 2);
    const std::size_t lineBytes = std::max<std::size_t>(64 * 1024, budget.memoryBytes / 2);
    const std::size_t frameLimit = lineBytes * 2 / 3 / sizeof(Frame);
    const std::size_t moveLimit = lineBytes / 3 / sizeof(Move);
    bool tableFull = false;
    std::size_t fullFrom = 0;  // frames from here on were pushed after the table filled up
    Position p = start;
    std::vector<Frame> stack;
    std::vector<Move> list, scratch;
    std::vector<std::pair<int, Move>> scored;
    stack.reserve(frameLimit);
    list.reserve(moveLimit);
    stack.push_back({start.KeyOf(true), 0, 0, 0, {}});
    seen.Add(stack.back().key, guard);
    OrderedMoves(p, scratch, scored, list);
    stack.back().end = static_cast<std::uint32_t>(list.size());
    ++result.nodes;
    auto bytes = [&] {
        return seen.Bytes() + stack.capacity() * sizeof(Frame) + list.capacity() * sizeof(Move);
    };
    auto stopWith = [&](StopReason reason) {
        result.stop = reason;
        result.seconds = guard.Seconds();
        return result;
    };
    while (!stack.empty()) {
        const StopReason stop = guard.Check();
        if (stop != StopReason::Finished) return stopWith(stop);
        Frame& top = stack.back();
        if (top.next == top.end) {
            list.resize(top.first);
            if (stack.size() > 1) p.Undo(top.change);
            stack.pop_back();
            if (fullFrom > stack.size()) fullFrom = stack.size();
            continue;
        }
        const Move m = list[top.next++];
        Position::Change change;
        p.Apply(m, change);
        if (p.Won()) {
            for (std::size_t i = 1; i < stack.size(); ++i)
                result.moves.push_back(stack[i].change.move);
            result.moves.push_back(m);
            result.verdict = Verdict::Won;
            result.seconds = guard.Seconds();
            return result;
        }
        const Key key = p.KeyOf(true);
        bool known = false;
        if (!tableFull) {
            const KeySet::Insert added = seen.Add(key, guard);
            if (added == KeySet::Insert::Cancelled) return stopWith(StopReason::Cancelled);
            known = added == KeySet::Insert::Present;
            if (added == KeySet::Insert::Full) {
                tableFull = true;
                fullFrom = stack.size();
            }
        }
        // Without room in the table, positions are no longer remembered; a line that comes
        // back to a position on itself still must not go round for ever. Positions on the line
        // from before the table filled are in the table.
        if (tableFull) {
            known = seen.Contains(key);
            for (std::size_t i = fullFrom; i < stack.size() && !known; ++i)
                known = stack[i].key == key;
        }
        if (known) {
            p.Undo(change);
            continue;
        }
        // A position has at most 91 moves (nine targets for each of ten columns, and the deal).
        if (stack.size() >= frameLimit || list.size() + 91 > moveLimit) {
            return stopWith(StopReason::Memory);
        }
        const std::uint32_t first = static_cast<std::uint32_t>(list.size());
        OrderedMoves(p, scratch, scored, list);
        stack.push_back({key, first, static_cast<std::uint32_t>(list.size()), first, change});
        ++result.nodes;
        result.peakBytes = std::max(result.peakBytes, bytes());
    }
    result.verdict = Verdict::Lost;
    result.seconds = guard.Seconds();
    return result;
}

}  // namespace solver
