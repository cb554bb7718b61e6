// SPDX-License-Identifier: GPL-3.0-or-later
// solver/allocation: the solver's large tables take their memory here, so that the tests can
// make an allocation fail as on a system with no memory left and see the search survive it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>

namespace solver {

// How many more table allocations succeed before the next ones fail; negative: none fails.
inline std::atomic<long> allocationsBeforeFailure{-1};

// Tests: the next `count` table allocations succeed and every one after fails (null), as when
// the system has no memory left; a negative count ends the fault.
inline void FailAllocationsAfter(long count) {
    allocationsBeforeFailure = count;
}

// Zeroed memory for `count` elements of `size` bytes (std::calloc), or null when there is none.
inline void* AllocateZeroed(std::size_t count, std::size_t size) {
    long left = allocationsBeforeFailure.load();
    while (left >= 0) {
        if (left == 0) return nullptr;
        if (allocationsBeforeFailure.compare_exchange_weak(left, left - 1)) break;
    }
    return std::calloc(count, size);
}

}  // namespace solver
