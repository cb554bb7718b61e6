#include "ui/preference_toggles.h"

#include <string>

#include "platform/controls.h"
#include "platform/runtime.h"
#include "ui/preferences.h"

namespace {

void ShowSwitch(const char* name, bool on) {
    platform::Scene& scene = platform::Runtime::Get().scene();
    platform::GameObject* object = scene.Find(name);
    if (!object) return;
    if (auto* label = object->GetComponent<platform::TextLabel>()) label->text = on ? "On" : "Off";
    if (auto* image = object->GetComponent<platform::Image>())
        image->sprite = on ? "button" : "choice";
    if (auto* label = object->GetComponent<platform::TextLabel>())
        label->color = on ? platform::Color{1, 1, 1, 1} : platform::Color{0.16f, 0.13f, 0.09f, 1};
    scene.MarkChanged();
}

}  // namespace

void PreferenceToggles::ToggleOnlyWinnableDeals() {
    Preferences::OnlyWinnableDeals = !Preferences::OnlyWinnableDeals;
    Preferences::Save();
    Show();
}

void PreferenceToggles::ToggleShowWinStatus() {
    Preferences::ShowWinStatus = !Preferences::ShowWinStatus;
    Preferences::Save();
    Show();
}

void PreferenceToggles::Show() {
    ShowSwitch("OnlyWinnableDealsButton", Preferences::OnlyWinnableDeals);
    ShowSwitch("ShowWinStatusButton", Preferences::ShowWinStatus);
}
