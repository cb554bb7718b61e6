// SPDX-License-Identifier: GPL-3.0-or-later
// ui/deal_entry_state: the deal number typed in the variant choice and the variant played last,
// held by the game object (DealEntry takes the keys). Includes no game class.
#pragma once

#include <string>

namespace platform {
class GameObject;
}

struct DealEntryState {
    std::string Typed;
    int LastVariant = 2;
    // The window the entry was filled in for (a new window starts it afresh).
    const platform::GameObject* shownFor = nullptr;
};
