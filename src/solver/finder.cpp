#include "solver/finder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// Runs one stage: a best-first search over the moves between two stock deals (or, with the
// stock empty, to the win), within a number of expansions. It keeps the few best positions it
// saw as the candidates to deal from.
class StageSearch {
  public:
    struct Candidate {
        Position position;
        std::vector<Move> path;  // from the stage's start
    };
    enum class Outcome { Won, Done, Stopped };

    StageSearch(BudgetGuard& guard, const Budget& budget, const FinderOptions& options)
        : guard_(guard), options_(options), seen_(budget.memoryBytes / 2) {
        poolLimit_ = std::max<std::size_t>(1024, budget.memoryBytes / 4 / sizeof(Position));
        recordLimit_ = std::max<std::size_t>(4096, budget.memoryBytes / 5 / sizeof(Record));
        // Reserved once, so that growing never holds two copies; pages not used cost nothing.
        records_.reserve(recordLimit_);
        pool_.reserve(poolLimit_);
    }

    // Searches from root for at most `nodes` expansions; `wanted` candidates are kept.
    Outcome Run(const Position& root, std::size_t nodes, std::size_t wanted, SearchResult& result) {
        seen_.Clear();
        records_.clear();
        records_.push_back({0, Move{}});
        pool_.clear();
        freeSlots_.clear();
        open_ = {};
        best_.clear();
        winPath_.clear();
        wanted_ = wanted;
        const bool dealsLeft = root.StockDeals() > 0;
        seen_.Add(root.KeyOf(true), guard_);
        const int rootDistance = Distance(root, options_.weights);
        Consider(root, rootDistance, 0, 0);
        open_.push({options_.distanceWeight * rootDistance, 0, Store(root), 0, 0});
        std::uint32_t order = 1;
        std::vector<Move> moves;
        std::size_t expanded = 0;
        Outcome outcome = Outcome::Done;
        while (!open_.empty() && expanded < nodes) {
            const StopReason stop = guard_.Check();
            if (stop != StopReason::Finished) {
                result.stop = stop;
                outcome = Outcome::Stopped;
                break;
            }
            const OpenEntry entry = open_.top();
            open_.pop();
            const Position p = pool_[entry.slot];
            freeSlots_.push_back(entry.slot);
            ++result.nodes;
            ++expanded;
            FinderMoves(p, moves);
            bool full = false;
            for (const Move& m : moves) {
                if (m.IsDeal()) continue;  // deals happen between stages
                Position q = p;
                q.Apply(m);
                if (q.Won()) {
                    winPath_ = Path(entry.record);
                    winPath_.push_back(m);
                    result.peakBytes = std::max(result.peakBytes, Bytes());
                    return Outcome::Won;
                }
                const KeySet::Insert added = seen_.Add(q.KeyOf(true), guard_);
                if (added == KeySet::Insert::Present) continue;
                if (added == KeySet::Insert::Cancelled) {
                    result.stop = StopReason::Cancelled;
                    return Outcome::Stopped;
                }
                if (added == KeySet::Insert::Full || records_.size() >= recordLimit_) {
                    memoryLimited = true;
                    full = true;
                    break;
                }
                records_.push_back({entry.record, m});
                const std::uint32_t record = static_cast<std::uint32_t>(records_.size() - 1);
                const int distance = Distance(q, options_.weights);
                const std::uint16_t depth =
                    static_cast<std::uint16_t>(std::min(entry.depth + 1, 60000));
                if (dealsLeft) Consider(q, distance, depth, record);
                if (pool_.size() >= poolLimit_ && freeSlots_.empty()) Trim();
                open_.push(
                    {options_.distanceWeight * distance + depth, order++, Store(q), record, depth});
            }
            result.peakBytes = std::max(result.peakBytes, Bytes());
            if (full) break;
        }
        candidates_.clear();
        for (const Kept& k : best_) candidates_.push_back({k.position, Path(k.record)});
        return outcome;
    }

    const std::vector<Move>& WinPath() const { return winPath_; }
    const std::vector<Candidate>& Candidates() const { return candidates_; }
    bool memoryLimited = false;

  private:
    struct Kept {
        int distance;
        int depth;
        std::uint32_t record;
        Position position;
    };

    // Keeps p if it is among the best `wanted_` positions of the stage so far.
    void Consider(const Position& p, int distance, int depth, std::uint32_t record) {
        auto better = [](int d1, int n1, const Kept& k) {
            return d1 < k.distance || (d1 == k.distance && n1 < k.depth);
        };
        if (best_.size() >= wanted_ && !better(distance, depth, best_.back())) return;
        auto at = best_.begin();
        while (at != best_.end() && !better(distance, depth, *at)) ++at;
        best_.insert(at, {distance, depth, record, p});
        if (best_.size() > wanted_) best_.pop_back();
    }

    std::size_t Bytes() const {
        return seen_.Bytes() + records_.size() * sizeof(Record) + pool_.size() * sizeof(Position) +
               open_.size() * sizeof(OpenEntry) * 2;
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
        memoryLimited = true;
        const std::size_t keep = entries.size() / 2;
        for (std::size_t i = keep; i < entries.size(); ++i) freeSlots_.push_back(entries[i].slot);
        entries.resize(keep);
        open_ = std::priority_queue<OpenEntry, std::vector<OpenEntry>, Worse>(Worse{},
                                                                              std::move(entries));
    }

    BudgetGuard& guard_;
    const FinderOptions& options_;
    KeySet seen_;
    std::vector<Record> records_;
    std::vector<Position> pool_;
    std::vector<std::uint32_t> freeSlots_;
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, Worse> open_;
    std::size_t poolLimit_ = 0, recordLimit_ = 0;
    std::size_t wanted_ = 1;
    std::vector<Kept> best_;
    std::vector<Candidate> candidates_;
    std::vector<Move> winPath_;
};

// Between deals the finder searches best first; at each deal it goes on from the best position
// of the stage, and on failure from the second best, and so on: a search with a limited number
// of such departures from the best (discrepancies), raised one at a time, with more expansions
// per stage each round.
class StagedFinder {
  public:
    StagedFinder(const Budget& budget, const FinderOptions& options)
        : guard_(budget), options_(options), stage_(guard_, budget, options_) {}

    SearchResult Run(const Position& start) {
        SearchResult result;
        if (start.Won()) {
            result.verdict = Verdict::Won;
            return Finish(result);
        }
        std::size_t nodes = options_.stageNodes;
        for (int discrepancies = 0;; ++discrepancies) {
            std::vector<Move> path;
            cut_ = false;
            const StageSearch::Outcome o = Descend(start, discrepancies, nodes, path, result);
            if (o == StageSearch::Outcome::Won) {
                result.verdict = Verdict::Won;
                result.moves = std::move(path);
                return Finish(result);
            }
            if (o == StageSearch::Outcome::Stopped) return Finish(result);
            if (!cut_ && !stage_.memoryLimited && !budgetCut_) {
                result.stop = StopReason::Finished;  // every line it tries was tried
                return Finish(result);
            }
            if (discrepancies >= options_.maxDiscrepancies) {
                discrepancies = -1;
                nodes *= 2;
            }
        }
    }

  private:
    SearchResult& Finish(SearchResult& r) {
        r.seconds = guard_.Seconds();
        if (r.verdict != Verdict::Won && r.stop == StopReason::Finished && stage_.memoryLimited)
            r.stop = StopReason::Memory;
        return r;
    }

    StageSearch::Outcome Descend(const Position& p, int discrepancies, std::size_t nodes,
                                 std::vector<Move>& path, SearchResult& result) {
        const bool final = p.StockDeals() == 0;
        const std::size_t limit = final ? nodes * options_.finalFactor : nodes;
        const std::uint64_t before = result.nodes;
        StageSearch::Outcome o =
            stage_.Run(p, limit, static_cast<std::size_t>(discrepancies) + 1, result);
        if (result.nodes - before >= limit) budgetCut_ = true;
        if (o == StageSearch::Outcome::Won) {
            path.insert(path.end(), stage_.WinPath().begin(), stage_.WinPath().end());
            return o;
        }
        if (o == StageSearch::Outcome::Stopped || final) return o;
        const std::vector<StageSearch::Candidate> candidates = stage_.Candidates();
        if (candidates.size() > static_cast<std::size_t>(discrepancies) + 1) cut_ = true;
        for (std::size_t i = 0; i < candidates.size() && static_cast<int>(i) <= discrepancies;
             ++i) {
            const std::size_t mark = path.size();
            path.insert(path.end(), candidates[i].path.begin(), candidates[i].path.end());
            path.push_back(Move::Deal());
            Position q = candidates[i].position;
            q.Apply(Move::Deal());
            if (q.Won()) return StageSearch::Outcome::Won;
            o = Descend(q, discrepancies - static_cast<int>(i), nodes, path, result);
            if (o != StageSearch::Outcome::Done) return o;
            path.resize(mark);
        }
        return StageSearch::Outcome::Done;
    }

    BudgetGuard guard_;
    FinderOptions options_;
    StageSearch stage_;
    bool cut_ = false;        // a candidate was left out for want of discrepancies
    bool budgetCut_ = false;  // a stage stopped at its expansion limit
};

}  // namespace

SearchResult FindWin(const Position& start, const Budget& budget, const FinderOptions& options) {
    StagedFinder search(budget, options);
    return search.Run(start);
}

}  // namespace solver
