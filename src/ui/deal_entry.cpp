// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/deal_entry.h"

#include "game/deals/deal_number.h"
#include "game/game.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/runtime.h"

// Runs the deal number entry of the variant choice window. Update fills the entry in when that
// window appears, takes digits and Backspace from the frame's key presses and redraws the label,
// while Type replaces the whole text at once. Commit hands the number to DealNumber::Requested()
// and ends the entry. ShownFor() ties them together: it points to the window the entry belongs to,
// and while it is null Type and Commit do nothing.
std::string& DealEntry::Typed() {
    return Game::Current().dealEntry.Typed;
}
int& DealEntry::LastVariant() {
    return Game::Current().dealEntry.LastVariant;
}

namespace {

constexpr const char* Window = "SelectGame";
constexpr const char* Placeholder = "any";
constexpr const char* BoxName = "DealNumberEntry";
// The entry was filled in for the window on the screen (a new window starts it afresh).
const platform::GameObject*& ShownFor() {
    return Game::Current().dealEntry.shownFor;
}

void Show() {
    platform::Scene& scene = platform::Runtime::Get().scene();
    platform::GameObject* text = scene.Find("DealNumberText");
    if (!text) return;
    auto* label = text->GetComponent<platform::TextLabel>();
    if (!label) return;
    const std::string shown = DealEntry::Typed().empty() ? Placeholder : DealEntry::Typed();
    const platform::Color color = DealEntry::Typed().empty()
                                      ? platform::Color{0.36f, 0.33f, 0.29f, 1}
                                      : platform::Color{0.1f, 0.1f, 0.1f, 1};
    // Update comes here on each frame the window is shown, so an unchanged label must not mark the
    // scene as changed. Comparing red is enough, as the two colours differ in it: 0.36 for the
    // placeholder, 0.1 for a typed number.
    if (label->text == shown && label->color.r == color.r) return;
    label->text = shown;
    label->color = color;
    scene.MarkChanged();
}

}  // namespace

// Writes the flag on every variant button, true or false, so that an earlier default is cleared
// too.
void DealEntry::MarkLastVariant(platform::GameObject* window) {
    if (!window) return;
    for (platform::GameObject* object : window->Hierarchy())
        if (auto* button = object->GetComponent<platform::Button>();
            button && button->action == "ChoseColors")
            button->isDefault = button->argument == LastVariant();
}

// The text is checked whole before anything is stored. "007" is refused, a single "0" passes the
// leading zero test and goes on to Parse, and an empty text clears the entry.
bool DealEntry::Type(const std::string& text) {
    if (!ShownFor()) return false;
    std::uint32_t number = 0;
    const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || (text.size() > 1 && text[0] == '0')) return false;
    if (!text.empty() && !DealNumber::Parse(text, number)) return false;
    Typed() = text;
    Show();
    return true;
}

// A window that has just opened has no box until Update has filled the entry in for it.
platform::GameObject* DealEntry::ShownBox() {
    platform::GameObject* window = Game::Current().windows._ActiveWindow.get();
    if (!window || window != ShownFor()) return nullptr;
    platform::GameObject* box = window->FindInHierarchy(BoxName);
    return box && box->activeInHierarchy() ? box : nullptr;
}

void DealEntry::Commit() {
    if (!ShownFor()) return;
    std::uint32_t number = 0;
    if (DealNumber::Parse(Typed(), number))
        DealNumber::Requested() = number;
    else
        DealNumber::Requested().reset();
    // With both cleared, a second Commit does nothing, and Update fills the entry in afresh if the
    // window is still active.
    Typed().clear();
    ShownFor() = nullptr;
}

void DealEntry::Update() {
    // The windows' state, read from the game object: the entry needs no window code.
    platform::GameObject* window = Game::Current().windows._ActiveWindow.get();
    if (!window || window->name().find(Window) == std::string::npos) {
        ShownFor() = nullptr;
        return;
    }
    platform::Runtime& rt = platform::Runtime::Get();
    if (window != ShownFor()) {
        // A number asked for on the command line stands in the entry until changed.
        Typed() = DealNumber::Requested() ? std::to_string(*DealNumber::Requested()) : "";
        ShownFor() = window;
        MarkLastVariant(window);
    }
    for (const platform::KeyPress& press : rt.keysPressedThisFrame()) {
        if (press.ctrl) continue;
        if (press.key >= platform::Key::Digit0 && press.key <= platform::Key::Digit9) {
            // Relies on the ten digit keys having consecutive values. Typing 5 after "12" tries
            // "125", and after "0" it tries "5"; a number Parse refuses leaves the entry as it
            // was.
            const int digit = static_cast<int>(press.key) - static_cast<int>(platform::Key::Digit0);
            // No leading zeros; digits beyond the largest deal number are not taken.
            const std::string longer =
                (Typed() == "0" ? "" : Typed()) + static_cast<char>('0' + digit);
            std::uint32_t number = 0;
            if (DealNumber::Parse(longer, number)) Typed() = longer;
        } else if (press.key == platform::Key::Backspace) {
            if (!Typed().empty()) Typed().pop_back();
        }
    }
    Show();
}
