// SPDX-License-Identifier: GPL-3.0-or-later
// save/card_file: how one card, a card reference and the undo steps are written to and read
// from the saved game.
#pragma once

#include <cstddef>
#include <string>

class PlayingCard;
namespace platform {
class XmlWriter;
}
namespace pugi {
class xml_node;
}

namespace card_file {

// How many undo steps the saved game keeps, the newest: a step takes at most about 170 bytes
// (with the eight suit removals a game can hold on top), so that a game of any length stays
// near 1.7 MiB, well inside the largest file that is read (Files::MaxDataFileSize, 4 MiB). A
// game played past it can undo its older steps until the program ends, not after a restart.
inline constexpr std::size_t KeptUndoSteps = 10000;

// The card's ID, or "null".
std::string Reference(const PlayingCard* card);
// The first entry of General::Cards with that ID; "null" and unknown IDs give null.
PlayingCard* Resolve(const std::string& reference);
// Like Resolve, but a reference that names no card throws std::runtime_error.
PlayingCard* ResolveExisting(const std::string& reference);

void Save(const PlayingCard& card, platform::XmlWriter& writer);
// Fills the card from its Card element inside cards; on failure logs "ERROR: " with the
// reason, keeps what was read, and returns false.
bool Load(PlayingCard& card, const pugi::xml_node& cards);

// "" when every undo step names the cards a step of its kind needs.
std::string CheckHistory();

}  // namespace card_file
