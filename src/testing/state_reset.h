// SPDX-License-Identifier: GPL-3.0-or-later
// testing: returns the process-wide state of every class to its initial values, so that each
// test (and each replayed script) starts from a clean process.
#pragma once

namespace testing_support {

// Resets the runtime (scene, clocks, animations, routines, services), the random generator,
// the console sink, the fixed test clock, the data directory override and every game class.
void ResetProcessState();

}  // namespace testing_support
