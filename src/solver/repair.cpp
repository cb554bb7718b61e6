// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/repair.h"

#include <algorithm>
#include <climits>

#include "solver/line_links.h"

namespace solver {

std::optional<Move> MoveBetween(const Position& before, const Position& now) {
    std::vector<Move> legal;
    before.LegalMoves(legal);
    for (const Move& m : legal) {
        Position q = before;
        if (q.Apply(m) && q == now) return m;
    }
    return std::nullopt;
}

std::optional<std::vector<Move>> RepairWin(const Position& before, const std::vector<Move>& win,
                                           const Position& now, const std::optional<Move>& move,
                                           int depth) {
    if (now.Won()) return std::vector<Move>{};
    if (!ReplayWins(before, win)) return std::nullopt;
    if (ReplayWins(now, win)) return win;
    if (move) {
        const auto early = std::find(win.begin(), win.end(), *move);
        if (early != win.end()) {
            std::vector<Move> rest(win.begin(), early);
            rest.insert(rest.end(), early + 1, win.end());
            if (ReplayWins(now, rest)) return rest;
        }
    }
    const std::vector<Position> line = Along(before, win);
    LineLinks links(line, depth);
    if (const std::optional<Link> link = links.From(now, LONG_MIN)) {
        std::vector<Move> joined = links.Joined(now, *link, win);
        if (!joined.empty() && ReplayWins(now, joined)) return joined;
    }
    // The rest of the win from some move on, straight away or after one move of any kind: the
    // player's move often did part of the win's work, or moved cards the win does not need
    // where they were. A replay that fails stops at its first illegal move, so this is cheap.
    auto rest = [&](const Position& from,
                    const std::vector<Move>& lead) -> std::optional<std::vector<Move>> {
        for (std::size_t j = win.size(); j-- > 0;) {
            std::vector<Move> trial = lead;
            trial.insert(trial.end(), win.begin() + static_cast<std::ptrdiff_t>(j), win.end());
            if (ReplayWins(from,
                           {trial.begin() + static_cast<std::ptrdiff_t>(lead.size()), trial.end()}))
                return trial;
        }
        return std::nullopt;
    };
    if (std::optional<std::vector<Move>> found = rest(now, {})) return found;
    std::vector<Move> legal;
    now.LegalMoves(legal);
    for (const Move& m : legal) {
        Position next = now;
        next.Apply(m);
        if (std::optional<std::vector<Move>> found = rest(next, {m})) {
            if (ReplayWins(now, *found)) return found;
        }
    }
    return std::nullopt;
}

}  // namespace solver
