// SPDX-License-Identifier: GPL-3.0-or-later
// game/window_templates: the window templates of the game as XML text (assets/windows.xml,
// compiled into the program).
#pragma once

#include <string_view>

std::string_view WindowTemplatesXml();
