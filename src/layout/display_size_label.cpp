// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/display_size_label.h"

#include "game/game.h"
#include "platform/controls.h"
#include "platform/runtime.h"

// Writes the screen's size into a text label whose handle the game object keeps, so the static
// ChangeText needs no component instance; Awake registers the label before the first write.
platform::ObjectHandle& test::text() {
    return Game::Current().displaySizeLabel.text;
}

std::string test::DisplaySize() {
    const platform::Runtime& rt = platform::Runtime::Get();
    const int h = rt.screenHeight(), w = rt.screenWidth();
    // The ratio is a whole number: 1920 by 1080 gives 1, 1080 by 1920 gives 0.
    return "H:" + std::to_string(h) + " W:" + std::to_string(w) +
           " proporion:" + std::to_string(h == 0 ? 0 : w / h);
}

void test::ChangeText(const std::string& daj) {
    platform::GameObject* object = text().get();
    if (!object) return;
    if (auto* label = object->GetComponent<platform::TextLabel>())
        label->text = DisplaySize() + daj;
}

void test::Awake() {
    if (gameObject()->GetComponent<platform::TextLabel>()) text() = gameObject();
    ChangeText(DisplaySize());
}
