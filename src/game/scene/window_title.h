// SPDX-License-Identifier: GPL-3.0-or-later
// game/scene/window_title: the text of the window's title: the game's name and what is on the
// table.
#pragma once

#include <string>

// "Spider Patience", followed by " — deal 123456, two suits" while a game of that variant is in
// progress (" — two suits" when the deal's number is unknown, a game saved before deals had
// numbers); " — one suit" and " — four suits" for the other variants. The same while the win
// window shows the game just won and while a game of the history is watched again.
std::string WindowTitle();
