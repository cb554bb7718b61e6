// SPDX-License-Identifier: GPL-3.0-or-later
// game/watch/game_watch_state: a kept game played again (its actions, pace and strip), held by the
// game object (GameWatch plays it). Includes no game class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/object_handle.h"
#include "scoring/game_record.h"

struct WatchState {
    bool active = false;
    std::vector<RecordedAction> actions;
    size_t next = 0;
    int pace = 2;  // GameWatch::DefaultPace
    bool paused = false;
    double sinceStep = 0;
    double sinceEnd = -1;  // counting once the last action is played (or one was refused)
    std::uint64_t startFrame = 0;
    std::optional<std::uint32_t> dealBefore;  // the deal number of the table before
    platform::ObjectHandle strip;
    std::string caption;
};
