// SPDX-License-Identifier: GPL-3.0-or-later
// app/script_player: plays a script of pointer, key and application commands against the
// running program, one command a line, and prints the state of the game as JSON on "dump".
// The end-to-end tests and bug reports replay games with it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/math.h"

namespace app {

// What steps the program: the headless runtime or the real window.
class FrameDriver {
  public:
    virtual ~FrameDriver() = default;
    // One frame of dt seconds; false once the program has ended by itself.
    virtual bool Frame(float dt) = 0;
    // The screen point (pixels, lower-left origin) where a table point is seen.
    virtual platform::Vector2 ScreenPointOf(const platform::Vector3& table) = 0;
    // Saves the screen as a PNG; the headless runtime has no pixels.
    virtual bool Screenshot(const std::string& path, std::string& error);
};

class HeadlessDriver : public FrameDriver {
  public:
    bool Frame(float dt) override;
    platform::Vector2 ScreenPointOf(const platform::Vector3& table) override;
};

// One command of the script language.
struct ScriptCommand {
    const char* word;
    const char* arguments;  // as the README writes them, such as "X Y"; empty: none
    size_t minArguments, maxArguments;
    const char* does;  // what it does, in a few words
};
// Every command, in the order the README lists them. A line with a number of arguments outside
// a command's range is refused with '"WORD" takes N argument(s)'.
std::vector<ScriptCommand> ScriptCommands();

// Runs the script. Returns the exit code: 0 when the script ran to its end, or the program
// ended by itself (the rest of the script is then skipped); 2 for a bad line, named on err.
int PlayScript(std::istream& script, FrameDriver& driver, std::ostream& out, std::ostream& err);

// The state of the game as one line of JSON (the "dump" command).
std::string DumpState();

}  // namespace app
