// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/error_box.h"

#include <SDL_messagebox.h>

namespace platform::sdl {

// Shows the box with no parent window, so none need exist, and turns SDL's zero for success into
// true.
bool ShowErrorBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    nullptr) == 0;
}

}  // namespace platform::sdl
