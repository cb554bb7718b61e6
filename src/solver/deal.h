// SPDX-License-Identifier: GPL-3.0-or-later
// solver/deal: the deal that a deal number gives. A deal number is the seed of the game's
// shuffle; this repeats that shuffle exactly (same generator, same draws, same stable sort,
// same layout), so that tools and tests can make deals without the game. A test pins it to
// the game's own dealt tables.
#pragma once

#include <cstdint>

#include "solver/position.h"

namespace solver {

// The opening position of deal `number` in the variant of `suits` (1, 2 or 4; other values
// deal four suits, as the game does).
Position DealPosition(std::uint32_t number, int suits);

}  // namespace solver
