// SPDX-License-Identifier: GPL-3.0-or-later
// The browser tests' checks: a check that fails says so and is counted, and the test goes on,
// so that one run names every failure; the test's last step asks how many there were.
let failures = 0;

export function check(condition, message) {
  if (!condition) {
    failures += 1;
    console.error("FAIL: " + message);
  }
  return condition;
}

export function failed() {
  return failures;
}
