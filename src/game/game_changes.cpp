// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_changes.h"

#include <algorithm>

void GameChanges::Listen(GameChange change, Call call) {
    std::vector<Call>& calls = listeners_[static_cast<std::size_t>(change)];
    if (call && std::find(calls.begin(), calls.end(), call) == calls.end()) calls.push_back(call);
}

void GameChanges::Tell(GameChange change) const {
    // By index, up to the listeners there were: a call may add calls (who hear the next one),
    // and the vector may grow under it. No copy, as a move tells several changes.
    const std::vector<Call>& calls = listeners_[static_cast<std::size_t>(change)];
    const std::size_t count = calls.size();
    for (std::size_t i = 0; i < count; ++i) calls[i]();
}
