// SPDX-License-Identifier: GPL-3.0-or-later
// testing: returns the process to its state at start, so that each test (and each replayed
// script) starts from a clean process: the platform layer's process-wide state is reset and
// the game object dropped whole (the next one is made fresh); nothing of the game is reset
// field by field.
#pragma once

namespace testing_support {

// Resets the runtime (scene, clocks, animations, routines, services), the random generator,
// the console sink, the fixed test clock, the data directory override and the writer threads,
// and drops the game object.
void ResetProcessState();

}  // namespace testing_support
