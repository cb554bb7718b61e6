// SPDX-License-Identifier: GPL-3.0-or-later
#include "hints/hint_notice.h"

#include "game/controller/general.h"
#include "hints/hint.h"
#include "platform/controls.h"
#include "platform/runtime.h"

// Derives the line from the current flag and the table's state at every update, so the label needs
// no separate call to show or clear it.
const char* HintNotice::Text() {
    return Hint::NoUsefulMoveShown() && General::TableTakesPresses() ? Hint::NoUsefulMoveText : "";
}

void HintNotice::Update() {
    auto* label = gameObject()->GetComponent<platform::TextLabel>();
    if (!label || label->text == Text()) return;
    label->text = Text();
    platform::Runtime::Get().scene().MarkChanged();
}
