#include "solver/finder.h"

#include <algorithm>
#include <queue>

#include "solver/heuristic.h"
#include "solver/transposition.h"

namespace solver {

void FinderMoves(const Position& p, std::vector<Move>& moves) {
    moves.clear();
    int firstEmpty = -1;
    for (int c = 0; c < Position::Columns; ++c)
        if (p.Size(c) == 0) {
            firstEmpty = c;
            break;
        }
    for (int from = 0; from < Position::Columns; ++from) {
        const int size = p.Size(from);
        if (size == 0) continue;
        for (int to = 0; to < Position::Columns; ++to) {
            const Move m{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)};
            const int count = p.MovedCount(m);
            if (count == 0) continue;
            if (p.Size(to) == 0) {
                if (to != firstEmpty || count == size) continue;
            } else {
                const int at = size - count;
                const Card moving = p.At(from, at);
                const bool onOwnSuit = at > p.FaceDown(from) && p.At(from, at - 1) == moving + 1;
                if (onOwnSuit && SuitOf(p.Top(to)) != SuitOf(moving)) continue;
            }
            moves.push_back(m);
        }
    }
    if (p.StockDeals() > 0) moves.push_back(Move::Deal());
}

namespace {

struct Record {
    std::uint32_t parent;
    Move move;
};

struct OpenEntry {
    int priority;
    std::uint32_t order;  // later first among equals: the search goes deep before wide
    std::uint32_t slot;   // in the pool of open positions
    std::uint32_t record;
    std::uint16_t depth;
};

struct Worse {
    bool operator()(const OpenEntry& a, const OpenEntry& b) const {
        if (a.priority != b.priority) return a.priority > b.priority;
        return a.order < b.order;
    }
};

class BestFirst {
  public:
    BestFirst(const Budget& budget, const FinderOptions& options)
        : guard_(budget), options_(options), seen_(budget.memoryBytes / 2) {
        poolLimit_ = std::max<std::size_t>(1024, budget.memoryBytes / 4 / sizeof(Position));
        recordLimit_ = std::max<std::size_t>(4096, budget.memoryBytes / 5 / sizeof(Record));
    }

    SearchResult Run(const Position& start) {
        SearchResult result;
        if (start.Won()) {
            result.verdict = Verdict::Won;
            return Finish(result);
        }
        Position root = start;
        std::vector<Move> prefix;
        for (;;) {
            const Phase phase = RunPhase(root, result);
            if (phase == Phase::Won) {
                std::vector<Move> path = Path(wonRecord_);
                path.push_back(wonMove_);
                prefix.insert(prefix.end(), path.begin(), path.end());
                result.verdict = Verdict::Won;
                result.moves = std::move(prefix);
                return Finish(result);
            }
            if (phase == Phase::Stopped) return Finish(result);
            // The tables are full, or the moves it tries ran out: go on from the best position
            // of this phase, if it got anywhere.
            if (bestRecord_ == 0) {
                result.stop = phase == Phase::Full ? StopReason::Memory : StopReason::Finished;
                return Finish(result);
            }
            const std::vector<Move> path = Path(bestRecord_);
            prefix.insert(prefix.end(), path.begin(), path.end());
            root = best_;
        }
    }

  private:
    enum class Phase { Won, Stopped, Full, Exhausted };

    SearchResult& Finish(SearchResult& r) {
        r.seconds = guard_.Seconds();
        return r;
    }

    std::size_t Bytes() const {
        return seen_.Bytes() + records_.capacity() * sizeof(Record) +
               pool_.capacity() * sizeof(Position) + open_.size() * sizeof(OpenEntry) * 2;
    }

    std::vector<Move> Path(std::uint32_t record) const {
        std::vector<Move> path;
        for (std::uint32_t r = record; r != 0; r = records_[r].parent)
            path.push_back(records_[r].move);
        std::reverse(path.begin(), path.end());
        return path;
    }

    std::uint32_t Store(const Position& p) {
        if (!freeSlots_.empty()) {
            const std::uint32_t slot = freeSlots_.back();
            freeSlots_.pop_back();
            pool_[slot] = p;
            return slot;
        }
        pool_.push_back(p);
        return static_cast<std::uint32_t>(pool_.size() - 1);
    }

    // Drops the worse half of the open positions when their pool is full.
    void Trim() {
        std::vector<OpenEntry> entries;
        entries.reserve(open_.size());
        while (!open_.empty()) {
            entries.push_back(open_.top());
            open_.pop();
        }
        const std::size_t keep = entries.size() / 2;
        for (std::size_t i = keep; i < entries.size(); ++i) freeSlots_.push_back(entries[i].slot);
        entries.resize(keep);
        open_ = std::priority_queue<OpenEntry, std::vector<OpenEntry>, Worse>(Worse{},
                                                                              std::move(entries));
    }

    Phase RunPhase(const Position& root, SearchResult& result) {
        seen_.Clear();
        records_.clear();
        records_.push_back({0, Move{}});
        pool_.clear();
        freeSlots_.clear();
        open_ = {};
        best_ = root;
        bestRecord_ = 0;
        bestDistance_ = Distance(root);
        seen_.Add(root.KeyOf(true), guard_);
        open_.push({options_.distanceWeight * bestDistance_, 0, Store(root), 0, 0});
        std::uint32_t order = 1;
        std::vector<Move> moves;
        while (!open_.empty()) {
            const StopReason stop = guard_.Check();
            if (stop != StopReason::Finished) {
                result.stop = stop;
                return Phase::Stopped;
            }
            const OpenEntry entry = open_.top();
            open_.pop();
            const Position p = pool_[entry.slot];
            freeSlots_.push_back(entry.slot);
            ++result.nodes;
            FinderMoves(p, moves);
            for (const Move& m : moves) {
                Position q = p;
                q.Apply(m);
                if (q.Won()) {
                    wonRecord_ = entry.record;
                    wonMove_ = m;
                    return Phase::Won;
                }
                const KeySet::Insert added = seen_.Add(q.KeyOf(true), guard_);
                if (added == KeySet::Insert::Present) continue;
                if (added == KeySet::Insert::Cancelled) {
                    result.stop = StopReason::Cancelled;
                    return Phase::Stopped;
                }
                if (added == KeySet::Insert::Full || records_.size() >= recordLimit_)
                    return Phase::Full;
                records_.push_back({entry.record, m});
                const std::uint32_t record = static_cast<std::uint32_t>(records_.size() - 1);
                const int distance = Distance(q);
                if (distance < bestDistance_) {
                    bestDistance_ = distance;
                    best_ = q;
                    bestRecord_ = record;
                }
                if (pool_.size() >= poolLimit_ && freeSlots_.empty()) Trim();
                const std::uint16_t depth =
                    static_cast<std::uint16_t>(std::min(entry.depth + 1, 60000));
                open_.push(
                    {options_.distanceWeight * distance + depth, order++, Store(q), record, depth});
            }
            result.peakBytes = std::max(result.peakBytes, Bytes());
        }
        return Phase::Exhausted;
    }

    BudgetGuard guard_;
    FinderOptions options_;
    KeySet seen_;
    std::vector<Record> records_;
    std::vector<Position> pool_;
    std::vector<std::uint32_t> freeSlots_;
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, Worse> open_;
    std::size_t poolLimit_ = 0, recordLimit_ = 0;
    Position best_;
    std::uint32_t bestRecord_ = 0;
    int bestDistance_ = 0;
    std::uint32_t wonRecord_ = 0;
    Move wonMove_;
};

}  // namespace

SearchResult FindWin(const Position& start, const Budget& budget, const FinderOptions& options) {
    BestFirst search(budget, options);
    return search.Run(start);
}

}  // namespace solver
