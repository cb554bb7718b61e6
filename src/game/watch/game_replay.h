// SPDX-License-Identifier: GPL-3.0-or-later
// game/watch/game_replay: plays a recorded action (scoring/game_record) on the table through the
// calls the player's own press makes: a move through PlayingCard::TryMove, a deal as a press
// on the stock, an undo as the Undo button. The deal number and the list of a finished game
// thus give its table again, action by action.
#pragma once

#include "scoring/game_record.h"

namespace game_replay {

// Plays one action; false when the table refuses it (the run is not where the list says, the
// stock is empty, nothing to undo).
bool Apply(const RecordedAction& action);

}  // namespace game_replay
