// SPDX-License-Identifier: GPL-3.0-or-later
// solver/transposition: a set of position keys (open addressing, grown by doubling up to a
// byte limit), with the clock and cancel checks every search needs.
#pragma once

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

    explicit KeySet(std::size_t maxBytes) : maxSlots_(FloorPow2(maxBytes / sizeof(Key))) {
        Allocate(1u << 14);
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
    std::size_t Bytes() const { return slots_ * sizeof(Key); }
    std::size_t Count() const { return count_; }
    void Clear() { Allocate(1u << 14); }

  private:
    struct Free {
        void operator()(Key* p) const { std::free(p); }
    };
    static std::size_t FloorPow2(std::size_t n) {
        std::size_t p = 1u << 14;
        while (p * 2 <= n) p *= 2;
        return p;
    }
    void Allocate(std::size_t slots) {
        // calloc: zeroed pages come from the system untouched, so a large table costs nothing
        // until it is used.
        table_.reset(static_cast<Key*>(AllocateZeroed(slots, sizeof(Key))));
        if (!table_) throw std::bad_alloc();
        slots_ = slots;
        count_ = 0;
    }
    bool Grow(const BudgetGuard& guard) {
        const std::size_t oldSlots = slots_;
        std::unique_ptr<Key[], Free> bigger(
            static_cast<Key*>(AllocateZeroed(oldSlots * 2, sizeof(Key))));
        if (!bigger) {
            // No memory for a larger table: keep this one and grow no more, as at the limit.
            maxSlots_ = slots_;
            return true;
        }
        std::unique_ptr<Key[], Free> old(table_.release());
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

    std::unique_ptr<Key[], Free> table_;
    std::size_t slots_ = 0, count_ = 0;
    std::size_t maxSlots_;
};

}  // namespace solver
