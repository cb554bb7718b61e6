// SPDX-License-Identifier: GPL-3.0-or-later
// game/controller/auto_move: the double-click on a card: its run goes to the best place there is,
// as a drag there would take it, or the run shakes when there is none.
#pragma once

class PlayingCard;

namespace auto_move {

// The top card (or placeholder) of the column the run from card up should go to: a card of
// the same suit one higher, else any card one higher, else an empty column (not for a run
// that already fills its column); the leftmost of equals. Null when there is none or the
// card cannot be taken.
PlayingCard* BestPlace(PlayingCard* card);

// Moves the run from card up to its best place through TryMove; without one, shakes the run
// briefly and returns false.
bool MoveToBestPlace(PlayingCard* card);

}  // namespace auto_move
