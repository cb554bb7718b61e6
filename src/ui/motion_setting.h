// SPDX-License-Identifier: GPL-3.0-or-later
// ui/motion_setting: the settings window's "Animations" choice (preferences.xml's
// AnimationSpeed): how fast the cards fly, normal, fast or none. Until the player chooses, the
// system's reduced motion is followed (none while it asks for it, else normal).
#pragma once

#include <string>

class MotionSetting {
  public:
    // The factor on the flights' speed of each choice: normal, fast, none.
    static constexpr float Factors[3] = {1.0f, 2.5f, 0.0f};

    // Hands the preference to the runtime's animations; called once the preferences are read.
    static void Apply();
    // Goes round normal, fast, none from the pace in force; applied and saved at once.
    static void Change();
    // The pace in force: the one chosen, else the system's (0 normal, 1 fast, 2 none).
    static int InForce();
    // "Animations: fast"; "Animations: none (system)" while none is chosen and the system
    // asks for reduced motion.
    static std::string Caption();
};
