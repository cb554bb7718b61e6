// SPDX-License-Identifier: GPL-3.0-or-later
// platform/sdl/error_box: a message box that tells the player why the program cannot go on,
// so that the program's own code needs no SDL header for it.
#pragma once

#include <string>

namespace platform::sdl {

// Shows the message in a modal error box with the title; false when no box could be shown
// (no display, say), which the caller has already said on stderr.
bool ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace platform::sdl
