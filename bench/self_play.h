// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed policy the benchmarks play games with, shared by the engine and solver benches.
#pragma once

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "hints/hint.h"
#include "platform/runtime.h"

namespace self_play {

// Ends the opening deal's flights at once: no card can be moved while it flies.
inline void LandTheDeal() {
    platform::Runtime::Get().animations().StopAll();
    PlayingCard::LandOpeningFlights();
}

// The first hint, else a deal; false when neither is left.
inline bool PolicyStep() {
    if (!Hint::AllElements().empty()) {
        const HintElement e = Hint::AllElements().front();
        return e.What()->TryMove(e.Where());
    }
    if (!AddCards::AvailableCards()) return false;
    AddCards::MoveAdditionalCards();
    return true;
}

}  // namespace self_play
