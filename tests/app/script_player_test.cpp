// SPDX-License-Identifier: GPL-3.0-or-later
// The script player's command table: the README lists exactly its commands, and every
// command refuses a wrong number of arguments with the message the table gives it.
#include "app/script_player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

// The commands in the README's "Script commands" table: the first code span of each row, as
// "word arguments".
std::vector<std::string> ReadmeCommands() {
    std::ifstream readme(SPIDER_TEST_README);
    std::vector<std::string> commands;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Script commands";
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        const size_t end = line.find('`', 3);
        if (end != std::string::npos) commands.push_back(line.substr(3, end - 3));
    }
    return commands;
}

std::string Usage(const app::ScriptCommand& c) {
    return std::string(c.word) + (*c.arguments ? std::string(" ") + c.arguments : "");
}

}  // namespace

TEST(ScriptCommandsTest, theReadmeListsEveryCommand_inTheTablesOrder_withItsArguments) {
    std::vector<std::string> table;
    for (const app::ScriptCommand& c : app::ScriptCommands()) table.push_back(Usage(c));
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(ReadmeCommands(), table);
}

class ScriptPlayerTest : public GameTest {
  protected:
    // Plays the script headless; returns the exit code, with what went to stderr in err.
    int Play(const std::string& script, std::string& err) {
        std::istringstream in(script);
        std::ostringstream out, errors;
        app::HeadlessDriver driver;
        const int code = app::PlayScript(in, driver, out, errors);
        err = errors.str();
        return code;
    }
};

TEST_F(ScriptPlayerTest, everyCommand_refusesOneArgumentTooMany_withTheCountItTakes) {
    for (const app::ScriptCommand& c : app::ScriptCommands()) {
        SCOPED_TRACE(c.word);
        std::string line = c.word;
        for (size_t i = 0; i <= c.maxArguments; ++i) line += " 1";
        const std::string count =
            c.minArguments == c.maxArguments
                ? std::to_string(c.maxArguments)
                : std::to_string(c.minArguments) + " or " + std::to_string(c.maxArguments);
        std::string err;
        EXPECT_EQ(Play("frames 1\n" + line + "\ndump\n", err), 2);
        EXPECT_EQ(err, "script line 2: \"" + std::string(c.word) + "\" takes " + count +
                           " argument" + (c.maxArguments == 1 ? "" : "s") + "\n");
    }
}

TEST_F(ScriptPlayerTest, badLines_areNamed_andEndTheScriptWithCode2) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"fly to the moon\n", "script line 1: unknown command \"fly\"\n"},
        {"# a comment\n\nframes x\n", "script line 3: \"x\" is not a number\n"},
        {"frames 1e30\n", "script line 1: \"frames\" takes numbers within ±10000000\n"},
        {"key ctrl+alt+z\n", "script line 1: unknown key ctrl+alt+z\n"},
        {"click NoSuchButton\n", "script line 1: no shown, interactive button NoSuchButton\n"},
        {"screenshot a.png\n",
         "script line 1: no screenshot: the headless runtime has no pixels\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string err;
        EXPECT_EQ(Play(c.script, err), 2);
        EXPECT_EQ(err, c.message);
    }
}
