// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scene/table_buttons.h"

#include "game/controller/general.h"
#include "history/history.h"
#include "platform/controls.h"
#include "platform/runtime.h"

bool TableButtons::RedoAvailable() {
    // With no game chosen the redo steps are not looked at, so steps left in History cannot enable
    // the button between games.
    return General::ChosenGame() > 0 && !History::RedoSteps().empty();
}

void TableButtons::Update() {
    auto* button = gameObject()->GetComponent<platform::Button>();
    if (!button || button->interactable == RedoAvailable()) return;
    button->interactable = RedoAvailable();
    platform::Runtime::Get().scene().MarkChanged();
}
