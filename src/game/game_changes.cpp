// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_changes.h"

#include <algorithm>

void GameChanges::Listen(GameChange change, Call call) {
    std::vector<Call>& calls = listeners_[static_cast<std::size_t>(change)];
    if (call && std::find(calls.begin(), calls.end(), call) == calls.end()) calls.push_back(call);
}

void GameChanges::Tell(GameChange change) const {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a call may add calls
    const std::vector<Call> now = listeners_[static_cast<std::size_t>(change)];
    for (Call call : now) call();
}
