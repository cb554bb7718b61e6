// SPDX-License-Identifier: GPL-3.0-or-later
// platform/web/web_backend: the browser front end. It runs the frame loop from the browser's
// animation frames, turns Pointer Events, keys and the back button into the runtime's input,
// draws the display list on a canvas (web/page.js) with pictures painted by the looks code,
// plays the synthesised clips through Web Audio, and shows the banner service's element.
#pragma once

#include <functional>

#include "platform/scene.h"

namespace platform::web {

// Takes over the process's runtime, loads the scene `build` makes and hands the frame loop to
// the browser; returns at once.
void StartPage(const std::function<void(Scene&)>& build);

}  // namespace platform::web
