// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/turns.h"

#include <algorithm>
#include <chrono>

namespace solver {

// Runs the finder on one position under several settings, in rounds whose turns double in length.
// FinderTurns supplies the default list; FindWinInTurns walks it, holding all turns to one clock
// and summing their nodes. It ends on a win, a cancel, spent time, or a round in which every
// setting finished its search.
const std::vector<Turn>& FinderTurns() {
    static const std::vector<Turn> turns = [] {
        std::vector<Turn> t;
        // Each entry starts from fresh default options, so the later ones differ from the first in
        // a single field.
        auto add = [&t](double seconds, auto change) {
            FinderOptions o;
            change(o);
            t.push_back({o, seconds});
        };
        add(1.0, [](FinderOptions&) {});
        add(0.25, [](FinderOptions& o) { o.weights.emptyColumn = -4; });
        add(0.25, [](FinderOptions& o) { o.weights.faceDown = 5; });
        add(0.25, [](FinderOptions& o) { o.maxDiscrepancies = 1; });
        add(0.25, [](FinderOptions& o) { o.distanceWeight = 6; });
        add(0.25, [](FinderOptions& o) { o.stageNodes = 1000; });
        return t;
    }();
    return turns;
}

SearchResult FindWinInTurns(const Position& start, const Budget& budget,
                            const std::vector<Turn>& turns) {
    const auto began = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    SearchResult total;
    if (turns.empty()) return total;
    // With the default list the first round takes up to 1.0 + 5 * 0.25 = 2.25 s and the second 4.5
    // s. A 10 s budget then has 3.25 s left, which cuts the first setting's third turn short of
    // its 4 s.
    for (double scale = 1;; scale *= 2) {
        bool allTried = true;  // every setting went through all it tries: more time gives nothing
        for (const Turn& turn : turns) {
            const double left = budget.seconds - elapsed();
            if (left <= 0) {
                total.stop = StopReason::Time;
                total.seconds = elapsed();
                return total;
            }
            Budget b = budget;
            b.seconds = std::min(left, turn.seconds * scale);
            SearchResult r = FindWin(start, b, turn.options);
            total.nodes += r.nodes;
            total.peakBytes = std::max(total.peakBytes, r.peakBytes);
            if (r.verdict == Verdict::Won || r.stop == StopReason::Cancelled) {
                r.nodes = total.nodes;
                r.peakBytes = total.peakBytes;
                r.seconds = elapsed();
                return r;
            }
            total.stop = r.stop;
            // One turn stopped by time or memory is enough to bring another round.
            allTried = allTried && r.stop == StopReason::Finished;
        }
        if (allTried) {
            total.seconds = elapsed();
            return total;
        }
    }
}

}  // namespace solver
