// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/preference_toggles.h"

#include <string>

#include "game/demo/demo_state.h"
#include "platform/controls.h"
#include "platform/runtime.h"
#include "save/preferences.h"
#include "ui/motion_setting.h"

namespace {

// The check box of a switch: ticked while the preference is on.
void ShowSwitch(const char* checkName, bool on) {
    platform::Scene& scene = platform::Runtime::Get().scene();
    // The box is not found while the settings window is not in the scene; the preference then
    // changes without anything to draw.
    platform::GameObject* check = scene.Find(checkName);
    if (!check) return;
    auto* image = check->GetComponent<platform::Image>();
    const char* sprite = on ? "toggle:on" : "toggle:off";
    // A box that already shows the right sprite is left alone, so the scene is not marked as
    // changed for nothing.
    if (!image || image->sprite == sprite) return;
    image->sprite = sprite;
    scene.MarkChanged();
}

}  // namespace

// Flips the preference through the reference it returns, saves it and then lets Show bring the box
// in line. The next two switches work the same way.
void PreferenceToggles::ToggleOnlyWinnableDeals() {
    Preferences::OnlyWinnableDeals() = !Preferences::OnlyWinnableDeals();
    Preferences::Save();
    Show();
}

void PreferenceToggles::ToggleShowWinStatus() {
    Preferences::ShowWinStatus() = !Preferences::ShowWinStatus();
    Preferences::Save();
    Show();
}

void PreferenceToggles::ToggleHintsKnowTheWay() {
    Preferences::HintsKnowTheWay() = !Preferences::HintsKnowTheWay();
    Preferences::Save();
    Show();
}

void PreferenceToggles::ChangeDemoPace() {
    // The remainder brings pace 2 back to 0.
    Preferences::DemoPace() = (Preferences::DemoPace() + 1) % 3;
    Preferences::Save();
    Show();
}

// There is no save here, because MotionSetting::Change applies and saves the speed itself.
void PreferenceToggles::ChangeAnimationSpeed() {
    MotionSetting::Change();
    Show();
}

// Reads the present preferences and writes what differs, so it can be called after a change of one
// of them or when the window has just been made.
void PreferenceToggles::Show() {
    ShowSwitch("OnlyWinnableDealsCheck", Preferences::OnlyWinnableDeals());
    ShowSwitch("ShowWinStatusCheck", Preferences::ShowWinStatus());
    ShowSwitch("HintsKnowTheWayCheck", Preferences::HintsKnowTheWay());
    platform::Scene& scene = platform::Runtime::Get().scene();
    if (platform::GameObject* caption = scene.Find("AnimationSpeedCaption"))
        if (auto* label = caption->GetComponent<platform::TextLabel>();
            label && label->text != MotionSetting::Caption()) {
            label->text = MotionSetting::Caption();
            scene.MarkChanged();
        }
    if (platform::GameObject* caption = scene.Find("DemoPaceCaption"))
        if (auto* label = caption->GetComponent<platform::TextLabel>()) {
            // A stored pace outside 0 to 2 is shown as 1, which keeps the index within the three
            // names. The preference itself is not corrected here.
            const int pace = Preferences::DemoPace() < 0 || Preferences::DemoPace() > 2
                                 ? 1
                                 : Preferences::DemoPace();
            const std::string text = std::string("Demo pace: ") + DemoPaceNames[pace];
            if (label->text != text) {
                label->text = text;
                scene.MarkChanged();
            }
        }
}
