// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/finder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "solver/heuristic.h"
#include "solver/transposition.h"

namespace solver {

void FinderMoves(const Position& p, std::vector<Move>& moves) {
    moves.clear();
    // Per column: where its top run starts, its top and head ranks, the top card.
    int runStart[Position::Columns], topRank[Position::Columns], headRank[Position::Columns];
    int firstEmpty = -1;
    for (int c = 0; c < Position::Columns; ++c) {
        if (p.Size(c) == 0) {
            if (firstEmpty < 0) firstEmpty = c;
            topRank[c] = 0;
            continue;
        }
        runStart[c] = p.RunStart(c);
        topRank[c] = RankOf(p.Top(c));
        headRank[c] = RankOf(p.At(c, runStart[c]));
    }
    for (int from = 0; from < Position::Columns; ++from) {
        const int size = p.Size(from);
        if (size == 0 || p.FaceDown(from) == size) continue;
        for (int to = 0; to < Position::Columns; ++to) {
            if (to == from) continue;
            if (topRank[to] == 0) {
                // Into an empty column the whole run goes; the first empty column stands for all,
                // and a run that is the whole column gains nothing there.
                if (to != firstEmpty || runStart[from] == 0) continue;
            } else {
                const int need = topRank[to] - 1;
                if (need < topRank[from] || need > headRank[from]) continue;
                const int at = size - 1 - (need - topRank[from]);  // the lowest card that moves
                const Card moving = p.At(from, at);
                const bool onOwnSuit = at > p.FaceDown(from) && p.At(from, at - 1) == moving + 1;
                if (onOwnSuit && SuitOf(p.Top(to)) != SuitOf(moving)) continue;
            }
            moves.push_back({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)});
        }
    }
    if (p.StockDeals() > 0) moves.push_back(Move::Deal());
}

namespace {

// Mixing for the keys (the finaliser of a well-known 64-bit hash).
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// A column's own hash: its cards, their count and how many of them lie face down.
std::uint64_t ColumnHash(const Position& p, int c) {
    const Card* cards = p.ColumnCards(c);
    const int size = p.Size(c);
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ (static_cast<std::uint64_t>(p.FaceDown(c)) << 8 |
                                               static_cast<std::uint64_t>(size));
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, cards + i, 8);
        h = (h ^ word) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    std::uint64_t tail = 0;
    for (int shift = 0; i < size; ++i, shift += 8)
        tail |= static_cast<std::uint64_t>(cards[i]) << shift;
    return Mix(h ^ tail);
}

// The finder's key of a position is a sum of one term per column, so that a child's key is its
// parent's with the terms of the two columns a move touches replaced. With a deal left a term
// is tied to its column's place; with the stock empty it is not, and columns that differ only
// in their order give the same key, as KeyOf(true) does.
struct Term {
    std::uint64_t a = 0, b = 0;
};
Term TermOf(const Position& p, int c, bool inPlace) {
    std::uint64_t x = ColumnHash(p, c);
    if (inPlace) x ^= 0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(c + 1);
    return {Mix(x), Mix(x ^ 0x51ed270b27e1a4dbULL) * 0x2545f4914f6cdd1dULL};
}

// What the finder keeps of the position it expands: each column's key term and distance.
struct Columns {
    std::array<Term, Position::Columns> term;
    std::array<int, Position::Columns> distance;
    Key key;
    int total = 0;  // the position's distance

    Columns(const Position& p, bool inPlace, const HeuristicWeights& w) {
        key = {0x6a09e667f3bcc909ULL ^ static_cast<std::uint64_t>(p.StockDeals()),
               0xbb67ae8584caa73bULL};
        for (int c = 0; c < Position::Columns; ++c) {
            term[static_cast<std::size_t>(c)] = TermOf(p, c, inPlace);
            distance[static_cast<std::size_t>(c)] = ColumnDistance(p, c, w);
            key.a += term[static_cast<std::size_t>(c)].a;
            key.b += term[static_cast<std::size_t>(c)].b;
            total += distance[static_cast<std::size_t>(c)];
        }
        total += p.StockDeals() * Position::StockGroupSize * w.stock;
    }
    // The key and distance of q, which differs from the position only in columns f and t.
    Key KeyAfter(const Position& q, int f, int t, bool inPlace) const {
        const Term nf = TermOf(q, f, inPlace), nt = TermOf(q, t, inPlace);
        const Term& of = term[static_cast<std::size_t>(f)];
        const Term& ot = term[static_cast<std::size_t>(t)];
        return {key.a - of.a - ot.a + nf.a + nt.a, key.b - of.b - ot.b + nf.b + nt.b};
    }
    int DistanceAfter(const Position& q, int f, int t, const HeuristicWeights& w) const {
        return total - distance[static_cast<std::size_t>(f)] -
               distance[static_cast<std::size_t>(t)] + ColumnDistance(q, f, w) +
               ColumnDistance(q, t, w);
    }
};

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
        : guard_(guard),
          options_(options),
          seen_(budget.memoryBytes / 2),
          poolLimit_(std::max<std::size_t>(1024, budget.memoryBytes / 4 / sizeof(Position))),
          recordLimit_(std::max<std::size_t>(4096, budget.memoryBytes / 5 / sizeof(Record))),
          // Taken once, so that growing never holds two copies; pages not used cost nothing,
          // and all of it goes back to the system when the search ends.
          records_(recordLimit_),
          pool_(poolLimit_) {}

    // Searches from root for at most `nodes` expansions; `wanted` candidates are kept.
    Outcome Run(const Position& root, std::size_t nodes, std::size_t wanted, SearchResult& result) {
        seen_.Clear();
        records_.clear();
        records_.push_back({0, Move{}});
        pool_.clear();
        freeSlots_.clear();
        open_.clear();
        best_.clear();
        winPath_.clear();
        trimmedThisRun_ = fullThisRun_ = false;
        wanted_ = wanted;
        const bool dealsLeft = root.StockDeals() > 0;
        const Columns rootColumns(root, dealsLeft, options_.weights);
        seen_.Add(rootColumns.key, guard_);
        const int rootDistance = rootColumns.total;
        Consider(root, rootDistance, 0, 0);
        Push({options_.distanceWeight * rootDistance, 0, Store(root), 0, 0});
        std::uint32_t order = 1;
        std::vector<Move> moves;
        std::size_t expanded = 0, improved = 0;
        int bestDistance = rootDistance;
        Outcome outcome = Outcome::Done;
        // A stage ends when it has gone `nodes` expansions without getting nearer a win, or
        // at the hard cap.
        const std::size_t cap = nodes * options_.stageCapFactor;
        while (!open_.empty() && expanded - improved < nodes && expanded < cap) {
            const StopReason stop = guard_.Check();
            if (stop != StopReason::Finished) {
                result.stop = stop;
                outcome = Outcome::Stopped;
                break;
            }
            std::pop_heap(open_.begin(), open_.end(), Worse{});
            const OpenEntry entry = open_.back();
            open_.pop_back();
            // The position is made and unmade in place for each move; only a new one is copied.
            Position p = pool_[entry.slot];
            freeSlots_.push_back(entry.slot);
            ++result.nodes;
            ++expanded;
            FinderMoves(p, moves);
            const Columns columns(p, dealsLeft, options_.weights);
            bool full = false;
            for (const Move& m : moves) {
                if (m.IsDeal()) continue;  // deals happen between stages
                Position::Change change;
                p.Apply(m, change);
                if (p.Won()) {
                    winPath_ = Path(entry.record);
                    winPath_.push_back(m);
                    result.peakBytes = std::max(result.peakBytes, Bytes());
                    return Outcome::Won;
                }
                const KeySet::Insert added =
                    seen_.Add(columns.KeyAfter(p, m.from, m.to, dealsLeft), guard_);
                if (added == KeySet::Insert::Present) {
                    p.Undo(change);
                    continue;
                }
                if (added == KeySet::Insert::Cancelled) {
                    result.stop = StopReason::Cancelled;
                    return Outcome::Stopped;
                }
                if (added == KeySet::Insert::Full || records_.size() >= recordLimit_) {
                    memoryLimited = true;
                    fullThisRun_ = true;
                    full = true;
                    break;
                }
                records_.push_back({entry.record, m});
                const std::uint32_t record = static_cast<std::uint32_t>(records_.size() - 1);
                const int distance = columns.DistanceAfter(p, m.from, m.to, options_.weights);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    improved = expanded;
                }
                const std::uint16_t depth =
                    static_cast<std::uint16_t>(std::min(entry.depth + 1, 60000));
                if (dealsLeft) Consider(p, distance, depth, record);
                if (pool_.size() >= poolLimit_ && freeSlots_.empty()) Trim();
                Push({options_.distanceWeight * distance + options_.moveWeight * depth, order++,
                      Store(p), record, depth});
                p.Undo(change);
            }
            result.peakBytes = std::max(result.peakBytes, Bytes());
            if (full) break;
        }
        candidates_.clear();
        for (const Kept& k : best_) candidates_.push_back({k.position, Path(k.record)});
        exhausted_ = open_.empty() && !trimmedThisRun_ && !fullThisRun_;
        return outcome;
    }

    const std::vector<Move>& WinPath() const { return winPath_; }
    // The last run went through every position its moves reach (nothing cut for time,
    // expansions or room).
    bool Exhausted() const { return exhausted_; }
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
        const int w = options_.dealChoiceWeight;
        auto better = [w](int d1, int n1, const Kept& k) {
            if (w > 0 && w * d1 + n1 != w * k.distance + k.depth)
                return w * d1 + n1 < w * k.distance + k.depth;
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

    void Push(const OpenEntry& entry) {
        open_.push_back(entry);
        std::push_heap(open_.begin(), open_.end(), Worse{});
    }

    // Drops the worse half of the open positions when their pool is full (in linear time, so
    // that a cancel is not kept waiting).
    void Trim() {
        memoryLimited = true;
        trimmedThisRun_ = true;
        const std::size_t keep = open_.size() / 2;
        std::nth_element(open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(keep),
                         open_.end(),
                         [](const OpenEntry& a, const OpenEntry& b) { return Worse{}(b, a); });
        for (std::size_t i = keep; i < open_.size(); ++i) freeSlots_.push_back(open_[i].slot);
        open_.resize(keep);
        std::make_heap(open_.begin(), open_.end(), Worse{});
    }

    BudgetGuard& guard_;
    const FinderOptions& options_;
    KeySet seen_;
    std::size_t poolLimit_ = 0, recordLimit_ = 0;
    FixedList<Record> records_;
    FixedList<Position> pool_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<OpenEntry> open_;  // a heap, best on top
    std::size_t wanted_ = 1;
    std::vector<Kept> best_;
    std::vector<Candidate> candidates_;
    std::vector<Move> winPath_;
    bool exhausted_ = false, trimmedThisRun_ = false, fullThisRun_ = false;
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
            budgetCut_ = false;
            const StageSearch::Outcome o = Descend(start, discrepancies, nodes, path, result);
            if (o == StageSearch::Outcome::Won) {
                result.verdict = Verdict::Won;
                result.moves = std::move(path);
                return Finish(result);
            }
            if (o == StageSearch::Outcome::Stopped) return Finish(result);
            if (!cut_ && !budgetCut_) {
                result.stop = StopReason::Finished;  // every line it tries was tried
                return Finish(result);
            }
            if (discrepancies >= options_.maxDiscrepancies) {
                discrepancies = -1;
                if (nodes < (std::size_t{1} << 26)) nodes *= 2;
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

    // What a stage gave: kept, so that a later round with more discrepancies does not search the
    // same stage again.
    struct StageMemo {
        bool hitLimit = false;
        std::vector<StageSearch::Candidate> candidates;
    };
    struct MemoHash {
        std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.a ^ k.b); }
    };

    StageSearch::Outcome Descend(const Position& p, int discrepancies, std::size_t nodes,
                                 std::vector<Move>& path, SearchResult& result) {
        const StopReason stop = guard_.Check();
        if (stop != StopReason::Finished) {
            result.stop = stop;
            return StageSearch::Outcome::Stopped;
        }
        const bool final = p.StockDeals() == 0;
        const std::size_t limit = final ? nodes * options_.finalFactor : nodes;
        Key key = p.KeyOf(false);
        key.b ^= nodes * 0x9e3779b97f4a7c15ULL;
        auto memo = memos_.find(key);
        if (memo == memos_.end()) {
            const std::size_t wanted = static_cast<std::size_t>(options_.maxDiscrepancies) + 1;
            const StageSearch::Outcome o = stage_.Run(p, limit, wanted, result);
            if (o == StageSearch::Outcome::Won) {
                path.insert(path.end(), stage_.WinPath().begin(), stage_.WinPath().end());
                return o;
            }
            if (o == StageSearch::Outcome::Stopped) return o;
            if (memos_.size() > 5000) memos_.clear();
            memo = memos_.emplace(key, StageMemo{!stage_.Exhausted(), stage_.Candidates()}).first;
        }
        if (memo->second.hitLimit) budgetCut_ = true;
        if (final) return StageSearch::Outcome::Done;
        const std::vector<StageSearch::Candidate> candidates = memo->second.candidates;
        if (candidates.size() > static_cast<std::size_t>(discrepancies) + 1) cut_ = true;
        for (std::size_t i = 0; i < candidates.size() && static_cast<int>(i) <= discrepancies;
             ++i) {
            const std::size_t mark = path.size();
            path.insert(path.end(), candidates[i].path.begin(), candidates[i].path.end());
            path.push_back(Move::Deal());
            Position q = candidates[i].position;
            q.Apply(Move::Deal());
            if (q.Won()) return StageSearch::Outcome::Won;
            const StageSearch::Outcome o =
                Descend(q, discrepancies - static_cast<int>(i), nodes, path, result);
            if (o != StageSearch::Outcome::Done) return o;
            path.resize(mark);
        }
        return StageSearch::Outcome::Done;
    }

    std::unordered_map<Key, StageMemo, MemoHash> memos_;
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
