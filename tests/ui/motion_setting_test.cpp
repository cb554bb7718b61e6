// SPDX-License-Identifier: GPL-3.0-or-later
// The animation speed: normal, fast or none as chosen, the system's reduced motion followed
// until the player chooses; kept in preferences.xml; a deal with no motion lands at once.
#include "ui/motion_setting.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "save/data_file.h"
#include "save/preferences.h"
#include "support/game_fixture.h"

class MotionSettingTest : public GameTest {
  protected:
    static platform::Animations& Animations() { return platform::Runtime::Get().animations(); }
    // Deals a new two-suit game (the command a press makes) and counts the frames until no
    // card flies.
    int FramesToDeal() {
        Game::Current().NewGame(2);
        int frames = 0;
        while (Animations().CountMoving() > 0 && frames < 2000) {
            backend->Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(MotionSettingTest, thePaceInForce_isTheChoiceElseTheSystems) {
    struct Case {
        int chosen;  // -1: none chosen
        bool systemReduces;
        float factor;
        const char* caption;
    } cases[] = {
        {-1, false, 1.0f, "Animations: normal"}, {-1, true, 0.0f, "Animations: none (system)"},
        {0, true, 1.0f, "Animations: normal"},   {1, false, 2.5f, "Animations: fast"},
        {2, false, 0.0f, "Animations: none"},    {7, false, 1.0f, "Animations: normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Preferences::AnimationSpeed() = c.chosen;
        Animations().SetSystemReducesMotion(c.systemReduces);
        MotionSetting::Apply();
        EXPECT_EQ(Animations().MotionFactor(), c.factor);
        EXPECT_EQ(MotionSetting::Caption(), c.caption);
    }
    // A press goes on from the pace in force: none (the system's), then normal, fast, none.
    Preferences::AnimationSpeed() = -1;
    Animations().SetSystemReducesMotion(true);
    for (const int next : {0, 1, 2, 0}) {
        MotionSetting::Change();
        EXPECT_EQ(Preferences::AnimationSpeed(), next);
    }
}

TEST_F(MotionSettingTest, theSpeed_isKeptInThePreferences_andABadOneIsLeftAlone) {
    struct Case {
        const char* text;
        int speed;
    } cases[] = {
        {"<Preferences><AnimationSpeed>fast</AnimationSpeed></Preferences>", 1},
        {"<Preferences><AnimationSpeed>none</AnimationSpeed></Preferences>", 2},
        {"<Preferences><AnimationSpeed></AnimationSpeed></Preferences>", -1},
        {"<Preferences><AnimationSpeed>slow</AnimationSpeed></Preferences>", -1},
        {"<Preferences></Preferences>", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Game::Current().preferences = {};
        data_file::WaitUntilWritten();
        std::string error;
        ASSERT_TRUE(
            platform::Files::WriteAtomically(Preferences::PreferencesPath(), c.text, error));
        Preferences::Load();
        EXPECT_EQ(Preferences::AnimationSpeed(), c.speed);
        const std::string bytes = Preferences::Serialise();
        Game::Current().preferences = {};
        ASSERT_TRUE(platform::Files::WriteAtomically(Preferences::PreferencesPath(), bytes, error));
        Preferences::Load();
        EXPECT_EQ(Preferences::AnimationSpeed(), c.speed) << bytes;
    }
}

TEST_F(MotionSettingTest, aDeal_landsAtOnceWithNoMotion_andSoonerWhenFast) {
    NewGame(2);
    const int normal = FramesToDeal();
    Preferences::AnimationSpeed() = 1;
    MotionSetting::Apply();
    const int fast = FramesToDeal();
    Preferences::AnimationSpeed() = 2;
    MotionSetting::Apply();
    const int none = FramesToDeal();
    EXPECT_GT(normal, 30);
    EXPECT_LT(fast, normal / 2);
    EXPECT_LE(none, 1);
}
