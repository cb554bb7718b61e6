// game/window_title: the text of the window's title: the game's name and what is on the table.
#pragma once

#include <string>

// "Spider Patience", followed by " — one suit", " — two suits" or " — four suits" while a
// game of that variant is in progress.
std::string WindowTitle();
