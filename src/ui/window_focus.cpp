// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_focus.h"

#include <vector>

#include "game/game.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

namespace {

FocusState& State() {
    return Game::Current().windowFocus;
}

// The buttons of a window that a press would act on, in the window's own order.
std::vector<platform::GameObject*> Pressable(platform::GameObject* window) {
    std::vector<platform::GameObject*> out;
    if (!window) return out;
    for (platform::GameObject* object : window->Hierarchy()) {
        auto* button = object->GetComponent<platform::Button>();
        if (button && button->interactable && object->activeInHierarchy()) out.push_back(object);
    }
    return out;
}

platform::GameObject* DefaultButton(platform::GameObject* window) {
    for (platform::GameObject* object : Pressable(window))
        if (object->GetComponent<platform::Button>()->isDefault) return object;
    return nullptr;
}

void PlaceRing(platform::GameObject* button) {
    FocusState& s = State();
    platform::Scene& scene = platform::Runtime::Get().scene();
    if (platform::GameObject* old = s.ring.get()) scene.Destroy(old);
    s.ring = nullptr;
    s.focused = button;
    if (!button) return;
    platform::GameObject* ring = scene.CreateObject("FocusRing", button);
    ring->layer = button->layer;
    ring->SetLocalPosition({0, 0, -0.005f});  // in front of the button's picture and caption
    auto* sprite = ring->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "FocusRing";
    const platform::Vector2 size = button->GetComponent<platform::Button>()->size;
    sprite->size = {size.x + 2 * WindowFocus::Margin, size.y + 2 * WindowFocus::Margin};
    s.ring = ring;
    scene.MarkChanged();
}

}  // namespace

platform::GameObject* WindowFocus::FrontWindow() {
    if (platform::GameObject* popUp = WindowsMenager::_ActivePopUp().get()) return popUp;
    if (platform::GameObject* settings = Settings::_SettingsWindowObject().get()) return settings;
    platform::GameObject* window = WindowsMenager::_ActiveWindow().get();
    // A window waits behind the camera until the cards come to rest; then it is shown.
    if (!window || window->position().z != WindowsMenager::VisiblePosition.z) return nullptr;
    return window;
}

platform::Button* WindowFocus::Focused() {
    FocusState& s = State();
    platform::GameObject* front = FrontWindow();
    if (!front || s.window.get() != front) return nullptr;
    platform::GameObject* object = s.focused.get();
    if (!object) return nullptr;
    auto* button = object->GetComponent<platform::Button>();
    return button && button->interactable && object->activeInHierarchy() ? button : nullptr;
}

void WindowFocus::Move(int step) {
    platform::GameObject* front = FrontWindow();
    const std::vector<platform::GameObject*> buttons = Pressable(front);
    if (buttons.empty()) return;
    FocusState& s = State();
    if (s.window.get() != front) s.window = front;
    const int n = static_cast<int>(buttons.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (buttons[static_cast<size_t>(i)] == s.focused.get()) at = i;
    // From no focus, Tab goes to the first button and Shift+Tab to the last.
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    PlaceRing(buttons[static_cast<size_t>(next)]);
}

bool WindowFocus::PressFocused() {
    platform::Button* button = Focused();
    if (!button) return false;
    platform::Runtime::Get().PressButton(*button);
    return true;
}

void WindowFocus::Update() {
    FocusState& s = State();
    platform::GameObject* front = FrontWindow();
    if (s.window.get() != front) {
        // A new window in front: the focus starts on its default button.
        s.window = front;
        PlaceRing(front ? DefaultButton(front) : nullptr);
        return;
    }
    // The focused button went out of use (or away): the frame goes with it.
    if (s.ring && !Focused()) PlaceRing(nullptr);
}
