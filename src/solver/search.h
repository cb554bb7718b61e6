// SPDX-License-Identifier: GPL-3.0-or-later
// solver/search: what the finder and the prover share: the budget a search runs on and the
// result it hands back.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/position.h"

namespace solver {

// What a search may spend. It stops at the first limit it reaches.
struct Budget {
    double seconds = 10;                        // wall-clock time
    std::size_t memoryBytes = 64u << 20;        // its tables and lists together
    const std::atomic<bool>* cancel = nullptr;  // set from another thread to stop it
};

enum class Verdict {
    Won,      // a win was found; SearchResult::moves plays it from the start position
    Lost,     // the search covered every line: the position cannot be won (the prover only)
    Unknown,  // the budget ran out first (see SearchResult::stop)
};

enum class StopReason { Finished, Time, Memory, Cancelled };

struct SearchResult {
    Verdict verdict = Verdict::Unknown;
    StopReason stop = StopReason::Finished;
    std::vector<Move> moves;    // the win, when verdict is Won
    std::uint64_t nodes = 0;    // positions expanded
    std::size_t peakBytes = 0;  // the most memory its tables and lists held at once
    double seconds = 0;
};

}  // namespace solver
