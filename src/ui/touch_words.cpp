// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/touch_words.h"

#include <array>

#include "platform/controls.h"
#include "platform/game_object.h"
#include "platform/runtime.h"

namespace {

// Replaces the key and mouse texts of a newly made window with touch wording, and only when the
// runtime reports a touch screen. Fill tells windows apart by the objects they contain, not by
// template name: KeysHeader marks the list of keys, DealHint the line on deal numbers. SetText
// then writes each label by its object's name.
struct Row {
    const char* gesture;
    const char* action;
};

// Help's rows for a touch screen, in place of its keys; the rows after them are left empty.
constexpr std::array<Row, 8> TouchRows = {{
    {"Drag", "Move a card and the cards on it"},
    {"Tap a card, then a column", "Move it there"},
    {"Double tap", "Move a run to its best place"},
    {"Tap the stock", "Deal from the stock"},
    {"Undo, Redo", "Take back a step, play it again"},
    {"Hint", "Show the useful moves"},
    {"Pause", "The menu"},
    {"Back gesture", "Back"},
}};
constexpr int HelpRows = 17;  // Key0 to Key16 in the template

// A name that is not found, or an object without a TextLabel, is skipped silently.
void SetText(platform::GameObject* window, const std::string& name, const std::string& text) {
    platform::GameObject* object = window->FindInHierarchy(name);
    auto* label = object ? object->GetComponent<platform::TextLabel>() : nullptr;
    if (label) label->text = text;
}

}  // namespace

void TouchWords::Fill(platform::GameObject* window) {
    if (!window || !platform::Runtime::Get().touchScreen()) return;
    if (window->FindInHierarchy("KeysHeader")) {
        SetText(window, "KeysHeader", "Touch");
        for (int i = 0; i < HelpRows; ++i) {
            const bool used = i < static_cast<int>(TouchRows.size());
            // Every row is written, used or not, so no key text of the template stays under the
            // gestures: with 8 gestures, Key8 to Key16 become empty.
            SetText(window, "Key" + std::to_string(i), used ? TouchRows[i].gesture : "");
            SetText(window, "KeyAction" + std::to_string(i), used ? TouchRows[i].action : "");
        }
    }
    if (window->FindInHierarchy("DealHint"))
        SetText(window, "DealHint", "Tap the box to type a deal number");
}

std::string TouchWords::UnseenCardsCloses() {
    return platform::Runtime::Get().touchScreen() ? "(tap to close)" : "(U closes)";
}
