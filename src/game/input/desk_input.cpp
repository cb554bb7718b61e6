// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/input/desk_input.h"

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/input/keyboard_play.h"
#include "game/scene/window_title.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "ui/buttons_action_menager.h"
#include "ui/settings.h"
#include "ui/window_focus.h"
#include "ui/windows_menager.h"

using platform::Key;
using platform::KeyPress;

// Work is done in a fixed order: title, pointer, right button, then the keys in the order they are
// stored. Hiding the focus comes before the keys, so a key pressed in the same frame as a pointer
// move can still bring the focus back.
void DeskInput::Update() {
    platform::Runtime& rt = platform::Runtime::Get();
    rt.SetWindowTitle(WindowTitle());
    if (rt.pointerMovedThisFrame()) KeyboardPlay::Hide();
    // The right button anywhere on the table is the hint button.
    if (rt.secondaryPressedThisFrame() && OnTable()) PressTableButton("HintButton");
    // Copied: a key's action may open a window, which reads no keys of this frame again.
    const std::vector<KeyPress> keys = rt.keysPressedThisFrame();
    // HandleKey asks OnTable again for each press. If the first of two presses opens a window, the
    // second goes to WindowKey.
    for (const KeyPress& press : keys) HandleKey(press);
}

// Both the right button and the choice between TableKey and WindowKey depend on this test. False
// does not mean that a window is open: a time scale of 0 or no chosen game is enough, and
// WindowKey then looks for a front window itself.
bool DeskInput::OnTable() {
    return platform::Runtime::Get().timeScale() > 0 && General::ChosenGame() > 0 &&
           !WindowsMenager::_ActiveWindow() && !WindowsMenager::_ActivePopUp() &&
           !Settings::OpenedWindow();
}

// Ctrl+Q is tested before the split, so it works on the table and in windows alike. The press is
// used up even when General::Me() is null.
void DeskInput::HandleKey(const KeyPress& press) {
    if (press.ctrl && press.key == Key::Q) {
        if (General::Me()) General::Me()->CloseAplication();
        return;
    }
    if (OnTable())
        TableKey(press);
    else
        WindowKey(press);
}

// No check is needed here for an empty stock, since Press returns at once on a null card.
void DeskInput::PressStock() {
    KeyboardPlay::Press(AddCards::NextStockCard());
}

// Letter keys look at Ctrl, and digits work only without it; the named keys, such as F2, Space and
// the arrows, ignore it. Shift matters only together with Ctrl+Z.
void DeskInput::TableKey(const KeyPress& press) {
    const bool plain = !press.ctrl;
    switch (press.key) {
        case Key::Z:
            // The Shift case must come first: the second test also holds for Ctrl+Shift+Z and
            // would turn the redo into an undo.
            if (press.ctrl && press.shift)
                ButtonsActionMenager::HistoryRedo();
            else if (press.ctrl)
                PressTableButton("UndoButton");
            break;
        case Key::Y:
            if (press.ctrl) ButtonsActionMenager::HistoryRedo();
            break;
        case Key::Backspace:
            PressTableButton("UndoButton");
            break;
        case Key::H:
            if (plain) PressTableButton("HintButton");
            break;
        case Key::D:
            if (press.ctrl) PressStock();  // the plain D is not a deal key
            break;
        case Key::Return:
        case Key::Space:
            // Activate is false only when neither a column nor the stock has the focus, so the
            // deal is the fallback. With the focus on an empty column it returns true and nothing
            // is dealt.
            if (!KeyboardPlay::Activate()) PressStock();
            break;
        case Key::N:
            // Plain N stops here; Ctrl+N runs on into the F2 case.
            if (!press.ctrl) break;
            [[fallthrough]];
        case Key::F2:
            // Through the pause window, which pauses the game as its button does; "No" to the
            // question leads back to the table the key was pressed on.
            if (PressTableButton("PauseButton")) {
                // The active window is read after the pause button was pressed, since there was
                // none while OnTable held. If there is still none, PressIn gets null and returns
                // false.
                PressIn(WindowsMenager::_ActiveWindow().get(), {"NewGame"});
                // Set after both presses, so it replaces a name stored by then. It is set even
                // when PressIn found no button.
                WindowsMenager::LastWindowName() = WindowsMenager::TableWayBack;
            }
            break;
        case Key::F5:
            // Same route as F2, but with the restart action; without a usable pause button neither
            // step happens.
            if (PressTableButton("PauseButton")) {
                PressIn(WindowsMenager::_ActiveWindow().get(), {"RestartWindowFromPause"});
                WindowsMenager::LastWindowName() = WindowsMenager::TableWayBack;
            }
            break;
        case Key::P:
            if (plain) PressTableButton("PauseButton");
            break;
        case Key::Pause:
            PressTableButton("PauseButton");
            break;
        case Key::F1:
        case Key::Question:
            ButtonsActionMenager::Help();
            break;
        case Key::Left:
            KeyboardPlay::Step(-1);
            break;
        case Key::Right:
            KeyboardPlay::Step(1);
            break;
        case Key::Up:
            KeyboardPlay::ChangeDepth(1);
            break;
        case Key::Down:
            KeyboardPlay::ChangeDepth(-1);
            break;
        case Key::Tab:
            KeyboardPlay::ToggleStock();
            break;
        default:
            if (plain && press.key >= Key::Digit0 && press.key <= Key::Digit9) {
                // The subtraction needs Digit0 to Digit9 to stand in order in Key. Digit7 gives 7
                // and so column 6; Digit0 gives 0 and so column 9.
                const int digit = static_cast<int>(press.key) - static_cast<int>(Key::Digit0);
                KeyboardPlay::FocusColumn(digit == 0 ? 9
                                                     : digit - 1);  // 1 to 9, then 0 for the tenth
            }
            break;
    }
}

// Keys are tied to action names, not to particular windows: a key does something only if the
// window in front holds a usable button with that action. F5, for example, is ignored in a window
// without a restart button.
void DeskInput::WindowKey(const KeyPress& press) {
    platform::GameObject* front = FrontWindow();
    if (!front) return;
    switch (press.key) {
        case Key::Return:
            // The focused button; it starts on the default one.
            if (!WindowFocus::PressFocused()) PressIn(front, {});
            break;
        case Key::Tab:
            WindowFocus::Move(press.shift ? -1 : 1);
            break;
        case Key::Left:
        case Key::Up:
            WindowFocus::Move(-1);
            break;
        case Key::Right:
        case Key::Down:
            WindowFocus::Move(1);
            break;
        case Key::N:
            // The two names are alternatives. PressIn presses the first match in hierarchy order,
            // not in the order of this list.
            if (press.ctrl) PressIn(front, {"NewGame", "AreYouSureNewGameFromGameOverWindow"});
            break;
        case Key::F2:
            PressIn(front, {"NewGame", "AreYouSureNewGameFromGameOverWindow"});
            break;
        case Key::F5:
            PressIn(front, {"RestartWindowFromPause"});
            break;
        case Key::P:
            // Only the plain P runs on into the Pause case.
            if (press.ctrl) break;
            [[fallthrough]];
        case Key::Pause:
            PressIn(front, {"Continue"});
            break;
        case Key::F1:
        case Key::Question:
            // Either action will do, so the same key serves a window with a Help button and one
            // with a CloseHelp button.
            PressIn(front, {"Help", "CloseHelp"});
            break;
        default:
            break;
    }
}

// The order is the precedence: a pop-up takes the keys even while the settings or another window
// are open under it. Only the active window has its position checked.
platform::GameObject* DeskInput::FrontWindow() {
    if (platform::GameObject* popUp = WindowsMenager::_ActivePopUp().get()) return popUp;
    if (platform::GameObject* settings = Settings::_SettingsWindowObject().get()) return settings;
    platform::GameObject* window = WindowsMenager::_ActiveWindow().get();
    // A window waits behind the camera until the cards come to rest; then it is shown.
    if (!window || window->position().z != WindowsMenager::VisiblePosition.z) return nullptr;
    return window;
}

// At most one button is pressed per call. Returning right after the press also matters because the
// button's action may change the very hierarchy this loop walks.
bool DeskInput::PressIn(platform::GameObject* root, std::initializer_list<const char*> actions) {
    if (!root) return false;
    for (platform::GameObject* object : root->Hierarchy()) {
        auto* button = object->GetComponent<platform::Button>();
        if (!button || !button->interactable || !object->activeInHierarchy()) continue;
        // The default flag counts only for an empty list. With names given, a default button is
        // pressed only if its action matches one of them.
        bool matches = actions.size() == 0 && button->isDefault;
        for (const char* action : actions) matches = matches || button->action == action;
        if (!matches) continue;
        platform::Runtime::Get().PressButton(*button);
        return true;
    }
    return false;
}

// Finds the button by its object's name, where PressIn goes by action. The result tells F2 and F5
// whether to go on to their second press.
bool DeskInput::PressTableButton(const std::string& name) {
    platform::GameObject* object = platform::Runtime::Get().scene().Find(name);
    auto* button = object ? object->GetComponent<platform::Button>() : nullptr;
    if (!button || !button->interactable || !object->activeInHierarchy()) return false;
    platform::Runtime::Get().PressButton(*button);
    return true;
}
