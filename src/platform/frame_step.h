// SPDX-License-Identifier: GPL-3.0-or-later
// platform/frame_step: the fixed frame step of the headless runtime and of scripted frames.
#pragma once

namespace platform {

inline constexpr float FrameStep = 1.f / 60.f;  // seconds

}  // namespace platform
