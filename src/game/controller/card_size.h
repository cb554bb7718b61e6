// SPDX-License-Identifier: GPL-3.0-or-later
// game/controller/card_size: the size of a card in table units, which the table scene builds the
// cards at and the highlights draw their outlines around. Includes nothing, so that the highlights
// need not know the scene that makes them.
#pragma once

namespace table_scene {

constexpr float CardWidth = 1.0f;
constexpr float CardHeight = 1.4f;

}  // namespace table_scene
