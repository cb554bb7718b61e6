// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/prover.h"

#include <algorithm>

#include "solver/allocation.h"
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

// Appends the moves of p to `list` from `size` on, ordered by how near a win each leaves the
// table; the new size comes back.
std::uint32_t OrderedMoves(Position& p, std::vector<Move>& scratch,
                           std::vector<std::pair<int, Move>>& scored, Table<Move>& list,
                           std::uint32_t size) {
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
    for (const auto& s : scored) list[size++] = s.second;
    return size;
}

// A position has at most 91 moves (nine targets for each of ten columns, and the deal).
constexpr std::size_t MostMoves = 91;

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
    // stops least often for room). All three are taken whole at the start, so that they never
    // grow past their share (pages not used cost nothing), and all go back to the system when
    // the search returns.
    KeySet seen(budget.memoryBytes / 2);
    const std::size_t lineBytes =
        budget.memoryBytes - std::min(budget.memoryBytes, seen.MaxBytes());
    const std::size_t frameLimit = std::max<std::size_t>(2, lineBytes * 2 / 3 / sizeof(Frame));
    const std::size_t moveLimit = std::max(MostMoves, lineBytes / 3 / sizeof(Move));
    Table<Frame> stack(frameLimit);
    Table<Move> list(moveLimit);
    std::size_t depth = 0;       // frames on the line
    std::uint32_t listSize = 0;  // moves of theirs in `list`
    bool tableFull = false;
    std::size_t fullFrom = 0;  // frames from here on were pushed after the table filled up
    Position p = start;
    std::vector<Move> scratch;
    std::vector<std::pair<int, Move>> scored;
    stack[0] = {start.KeyOf(true), 0, 0, 0, {}};
    depth = 1;
    seen.Add(stack[0].key, guard);
    listSize = OrderedMoves(p, scratch, scored, list, 0);
    stack[0].end = listSize;
    ++result.nodes;
    // The table's pages in use; the line's as far as it has reached.
    std::size_t deepest = 1, longest = listSize;
    auto bytes = [&] { return seen.Bytes() + deepest * sizeof(Frame) + longest * sizeof(Move); };
    result.peakBytes = bytes();
    auto stopWith = [&](StopReason reason) {
        result.stop = reason;
        result.seconds = guard.Seconds();
        return result;
    };
    while (depth > 0) {
        const StopReason stop = guard.Check();
        if (stop != StopReason::Finished) return stopWith(stop);
        Frame& top = stack[depth - 1];
        if (top.next == top.end) {
            listSize = top.first;
            if (depth > 1) p.Undo(top.change);
            --depth;
            if (fullFrom > depth) fullFrom = depth;
            continue;
        }
        const Move m = list[top.next++];
        Position::Change change;
        p.Apply(m, change);
        if (p.Won()) {
            for (std::size_t i = 1; i < depth; ++i) result.moves.push_back(stack[i].change.move);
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
                fullFrom = depth;
            }
        }
        // Without room in the table, positions are no longer remembered; a line that comes
        // back to a position on itself still must not go round for ever. Positions on the line
        // from before the table filled are in the table.
        if (tableFull) {
            known = seen.Contains(key);
            for (std::size_t i = fullFrom; i < depth && !known; ++i) known = stack[i].key == key;
        }
        if (known) {
            p.Undo(change);
            continue;
        }
        // Out of room for the line: stop claiming nothing, as a sound search must.
        if (depth >= frameLimit || listSize + MostMoves > moveLimit) {
            return stopWith(StopReason::Memory);
        }
        const std::uint32_t first = listSize;
        listSize = OrderedMoves(p, scratch, scored, list, listSize);
        stack[depth++] = {key, first, listSize, first, change};
        ++result.nodes;
        deepest = std::max(deepest, depth);
        longest = std::max<std::size_t>(longest, listSize);
        result.peakBytes = std::max(result.peakBytes, bytes());
    }
    result.verdict = Verdict::Lost;
    result.seconds = guard.Seconds();
    return result;
}

}  // namespace solver
