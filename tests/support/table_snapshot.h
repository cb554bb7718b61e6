// SPDX-License-Identifier: GPL-3.0-or-later
// Everything about the table that an undo must restore, as comparable text: every record's
// links, column, face, place and flags in list order, the column tops, the stock counter and
// the removed-suit counter. Shading is left out for face-down cards, which keep whatever they
// had (a card turned up and down again is not re-shaded).
#pragma once

#include <string>
#include <vector>

std::vector<std::string> TableSnapshot();

// The lines in which two snapshots differ ("" when they are equal), for readable failures.
std::string SnapshotDifference(const std::vector<std::string>& actual,
                               const std::vector<std::string>& expected);
