// SPDX-License-Identifier: GPL-3.0-or-later
// solver/transposition: a set of position keys (open addressing, grown by doubling up to a
// byte limit, its memory given back when it goes), with the clock and cancel checks every
// search needs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "solver/allocation.h"
#include "solver/search.h"

namespace solver {

// Time, memory and cancel in one place; Stop() is cheap enough to call for every node.
class BudgetGuard {
  public:
    explicit BudgetGuard(const Budget& budget)
        : budget_(budget), start_(std::chrono::steady_clock::now()) {}

    // The reason to stop now, or Finished when the search may go on.
    StopReason Check() {
        if (budget_.cancel && budget_.cancel->load(std::memory_order_relaxed))
            return StopReason::Cancelled;
        if ((++calls_ & 31) == 0 && Seconds() > budget_.seconds) timeUp_ = true;
        return timeUp_ ? StopReason::Time : StopReason::Finished;
    }
    bool Cancelled() const {
        return budget_.cancel && budget_.cancel->load(std::memory_order_relaxed);
    }
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    std::size_t MemoryLimit() const { return budget_.memoryBytes; }

  private:
    const Budget& budget_;
    std::chrono::steady_clock::time_point start_;
    unsigned calls_ = 0;
    bool timeUp_ = false;
};

class KeySet {
  public:
    enum class Insert { Added, Present, Full, Cancelled };

    // Holds at most maxBytes (at least a few KiB); throws std::bad_alloc when the system has
    // no memory even for its first table.
    explicit KeySet(std::size_t maxBytes) : maxSlots_(FloorPow2(maxBytes / sizeof(Key))) {
        Allocate(std::min(FirstSlots, maxSlots_));
    }
    KeySet(const KeySet&) = delete;
    KeySet& operator=(const KeySet&) = delete;

    // Adds the key unless it is there; Full when the byte limit allows no more growth.
    Insert Add(Key key, const BudgetGuard& guard) {
        key.a |= 1;  // 0 marks a free slot
        if ((count_ + 1) * 4 > slots_ * 3) {
            if (slots_ * 2 > maxSlots_) {
                if (Contains(key)) return Insert::Present;
                if ((count_ + 1) * 16 > slots_ * 15) return Insert::Full;
            } else if (!Grow(guard)) {
                return Insert::Cancelled;
            }
        }
        std::size_t i = key.a & (slots_ - 1);
        while (table_[i].a != 0) {
            if (table_[i] == key) return Insert::Present;
            i = (i + 1) & (slots_ - 1);
        }
        table_[i] = key;
        ++count_;
        return Insert::Added;
    }
    bool Contains(Key key) const {
        key.a |= 1;
        std::size_t i = key.a & (slots_ - 1);
        while (table_[i].a != 0) {
            if (table_[i] == key) return true;
            i = (i + 1) & (slots_ - 1);
        }
        return false;
    }
    std::size_t Bytes() const { return table_.Bytes(); }
    // The most it will ever hold.
    std::size_t MaxBytes() const { return maxSlots_ * sizeof(Key); }
    std::size_t Count() const { return count_; }
    // Empties the set, keeping its table: the next search of the same kind likely needs as
    // much, and taking fresh pages from the system costs more than zeroing them.
    void Clear() {
        if (count_ == 0) return;
        std::memset(static_cast<void*>(&table_[0]), 0, table_.Bytes());
        count_ = 0;
    }

  private:
    static constexpr std::size_t FirstSlots = 1u << 14;
    static constexpr std::size_t FewestSlots = 1u << 8;
    static std::size_t FloorPow2(std::size_t n) {
        std::size_t p = FewestSlots;
        while (p * 2 <= n) p *= 2;
        return p;
    }
    void Allocate(std::size_t slots) {
        table_ = Table<Key>();  // the old table goes back before the new one is taken
        table_ = Table<Key>(slots);
        slots_ = slots;
        count_ = 0;
    }
    bool Grow(const BudgetGuard& guard) {
        const std::size_t oldSlots = slots_;
        Table<Key> bigger = Table<Key>::TryMake(oldSlots * 2);
        if (!bigger) {
            // No memory for a larger table: keep this one and grow no more, as at the limit.
            maxSlots_ = slots_;
            return true;
        }
        Table<Key> old = std::move(table_);
        table_ = std::move(bigger);
        slots_ = oldSlots * 2;
        count_ = 0;
        for (std::size_t j = 0; j < oldSlots; ++j) {
            if ((j & 0x3fff) == 0 && guard.Cancelled()) return false;
            const Key k = old[j];
            if (k.a == 0) continue;
            std::size_t i = k.a & (slots_ - 1);
            while (table_[i].a != 0) i = (i + 1) & (slots_ - 1);
            table_[i] = k;
            ++count_;
        }
        return true;
    }

    Table<Key> table_;
    std::size_t slots_ = 0, count_ = 0;
    std::size_t maxSlots_;
};

}  // namespace solver
