// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scene/screen_reader.h"

#include <vector>

#include "game/assist/solver_bridge.h"
#include "game/assist/win_status.h"
#include "game/game.h"
#include "game/scene/table_words.h"
#include "platform/controls.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "ui/window_focus.h"

namespace {

// The scene's reader, for the change listeners (plain functions); null when there is none.
ScreenReader* TheReader() {
    platform::GameObject* object = platform::Runtime::Get().scene().Find(ScreenReader::ObjectName);
    return object ? object->GetComponent<ScreenReader>() : nullptr;
}

// Puts one space between sentences; an empty addition leaves the text as it was, so no stray space
// appears.
void Append(std::string& words, const std::string& more) {
    if (more.empty()) return;
    words += (words.empty() ? "" : " ") + more;
}

const platform::TextLabel* LabelOf(const platform::GameObject* object) {
    return object ? object->GetComponent<platform::TextLabel>() : nullptr;
}

}  // namespace

std::string ScreenReader::WindowWords(platform::GameObject* window) {
    if (!window) return "";
    std::string words;
    const platform::TextLabel* title = LabelOf(window->FindInHierarchy("Title"));
    if (title && !title->text.empty()) words = title->text + ".";
    for (platform::GameObject* o : window->Hierarchy()) {
        const auto* button = o->GetComponent<platform::Button>();
        const platform::TextLabel* label = LabelOf(o);
        // A button counts only if it is active in the hierarchy and carries a label on its own
        // object; the first such one ends the search.
        if (!button || !button->isDefault || !o->activeInHierarchy() || !label) continue;
        Append(words, "Default button: " + label->text + ".");
        break;
    }
    return words;
}

void ScreenReader::Awake() {
    GameChanges& changes = Game::Current().changes;
    changes.Listen(GameChange::TableChanged, [] {
        if (ScreenReader* reader = TheReader()) reader->tableTold_ = true;
    });
    changes.Listen(GameChange::Dealt, [] {
        // Both flags are set because ReadTable returns at once while tableTold_ is false.
        if (ScreenReader* reader = TheReader()) reader->dealTold_ = reader->tableTold_ = true;
    });
}

// The order of the calls is the order of the sentences: table, window, status. They go out as one
// Say.
void ScreenReader::Update() {
    std::string words;
    ReadTable(words);
    ReadWindow(words);
    ReadStatus(words);
    if (!words.empty()) platform::Runtime::Get().reader().Say(words);
}

void ScreenReader::ReadTable(std::string& words) {
    if (!tableTold_) return;
    const std::optional<solver::Position> now = solver_bridge::PositionFromTable();
    // A table being laid out cannot be read for a moment: it is read at a later frame.
    if (!now) {
        // With a deal pending the flag stays set, so the next frame tries again; otherwise reading
        // waits for the next TableChanged.
        if (!dealTold_) tableTold_ = false;
        return;
    }
    tableTold_ = false;
    if (dealTold_) {
        dealTold_ = false;
        Append(words, "New deal. " + WinStatus::DealText() + ".");
    } else if (table_) {
        for (const std::string& sentence : table_words::Change(*table_, *now))
            Append(words, sentence);
    }
    // Stored even when no sentence was found, so the next change is compared with this table.
    table_ = now;
    platform::Runtime::Get().reader().ShowColumns(table_words::Columns(*now));
}

void ScreenReader::ReadStatus(std::string& words) {
    // Only the answers are said: "Thinking…" comes and goes with every move.
    const std::string status = WinStatus::Text();
    // status_ keeps the last answer while the solver thinks, so the same answer after another move
    // is not repeated.
    if (status == WinStatus::Thinking || status == status_) return;
    status_ = status;
    if (!status.empty()) Append(words, status + ".");
}

void ScreenReader::ReadWindow(std::string& words) {
    platform::GameObject* front = WindowFocus::FrontWindow();
    const std::uint64_t id = front ? front->id() : 0;
    if (id == window_) return;
    // Closing the last window stores 0 and says nothing, yet lets the same window be announced
    // when it comes back.
    window_ = id;
    Append(words, WindowWords(front));
}
