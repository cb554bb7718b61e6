// SPDX-License-Identifier: GPL-3.0-or-later
// The variant played last (the one Return deals in the variant choice) is kept in
// preferences.xml, so that it survives the end of the program.
#include <gtest/gtest.h>

#include <string>

#include "game/general.h"
#include "platform/files.h"
#include "save/data_file.h"
#include "save/preferences.h"
#include "support/game_fixture.h"
#include "ui/buttons_action_menager.h"
#include "ui/deal_entry.h"

namespace {

class LastVariantTest : public GameTest {};

TEST_F(LastVariantTest, theVariantPlayedLast_survivesARestartOfTheProgram) {
    ButtonsActionMenager::ChoseColors(4);
    ASSERT_EQ(General::ChosenGame, 4);
    data_file::WaitUntilWritten();
    StartProgram();
    EXPECT_EQ(DealEntry::LastVariant, 4);
    ButtonsActionMenager::ChoseColors(1);
    data_file::WaitUntilWritten();
    StartProgram();
    EXPECT_EQ(DealEntry::LastVariant, 1);
}

TEST_F(LastVariantTest, aStoredVariantThatIsNoVariant_readsAsTwoSuits) {
    for (const char* value : {"3", "0", "x", "-4"}) {
        SCOPED_TRACE(value);
        data_file::WaitUntilWritten();
        std::string error;
        ASSERT_TRUE(platform::Files::WriteAtomically(
            Preferences::PreferencesPath(),
            std::string("<Preferences><LastVariant>") + value + "</LastVariant></Preferences>",
            error));
        StartProgram();
        EXPECT_EQ(DealEntry::LastVariant, 2);
    }
}

}  // namespace
