// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/motion_setting.h"

#include "platform/runtime.h"
#include "save/preferences.h"

namespace {

// A stored speed outside 0 to 2 means that nothing is chosen. This check also guards the index
// into Factors.
bool Chosen() {
    return Preferences::AnimationSpeed() >= 0 && Preferences::AnimationSpeed() < 3;
}

}  // namespace

void MotionSetting::Apply() {
    platform::Runtime::Get().animations().SetMotion(
        Chosen() ? Factors[Preferences::AnimationSpeed()] : -1);
}

int MotionSetting::InForce() {
    if (Chosen()) return Preferences::AnimationSpeed();
    return platform::Runtime::Get().animations().SystemReducesMotion() ? 2 : 0;
}

void MotionSetting::Change() {
    // Starts from the pace in force: with nothing chosen and the system reducing motion, 2 leads
    // to 0. The stored result is a choice, so the system is no longer followed.
    Preferences::AnimationSpeed() = (InForce() + 1) % 3;
    Apply();
    Preferences::Save();
}

std::string MotionSetting::Caption() {
    const bool system = !Chosen() && platform::Runtime::Get().animations().SystemReducesMotion();
    return std::string("Animations: ") + Preferences::AnimationSpeedNames[InForce()] +
           (system ? " (system)" : "");
}
