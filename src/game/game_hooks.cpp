// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_hooks.h"

#include <algorithm>

// Keeps two lists of function pointers and runs one on a new deal, the other on a win.
std::vector<GameHooks::Call> GameHooks::newDeal_, GameHooks::win_;

namespace {

void Add(std::vector<GameHooks::Call>& calls, GameHooks::Call call) {
    // Null is left out here, so CallAll needs no test before calling.
    if (call && std::find(calls.begin(), calls.end(), call) == calls.end()) calls.push_back(call);
}

void CallAll(const std::vector<GameHooks::Call>& calls) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a call may add calls
    const std::vector<GameHooks::Call> now = calls;
    // Runs over the copy, so a call added meanwhile first runs at the next event.
    for (GameHooks::Call call : now) call();
}

}  // namespace

void GameHooks::AddNewDeal(Call call) {
    Add(newDeal_, call);
}
void GameHooks::AddWin(Call call) {
    Add(win_, call);
}
void GameHooks::NewDeal() {
    CallAll(newDeal_);
}
void GameHooks::Won() {
    CallAll(win_);
}

void GameHooks::ResetState() {
    newDeal_.clear();
    win_.clear();
}
