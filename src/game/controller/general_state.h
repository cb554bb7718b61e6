// SPDX-License-Identifier: GPL-3.0-or-later
// game/controller/general_state: the table's shared state (every card record, the column tops, the
// selection, the variant in play), held by the game object; General, the controller, carries
// out the game over it. Includes no game class: a card record is made by general.cpp, which
// knows it and hands it the deleter that goes with it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class General;
class PlayingCard;
namespace platform {
class BannerView;
}

// Set by the part that makes the record, so that the game object, below it, drops it without
// calling up into it.
struct PlayingCardDeleter {
    void (*destroy)(PlayingCard*) = nullptr;
    void operator()(PlayingCard* card) const { destroy(card); }
};

struct GeneralState {
    PlayingCard* ChosenCard = nullptr;  // the run chosen by a tap, waiting for its target
    int ChosenGame = 0;                 // 1, 2 or 4 suits; 0 or below: no game in progress
    int TableSuits = 0;  // the suits of the cards last laid out on the table; 0 before any
    platform::BannerView* Banner = nullptr;
    std::string SavedGamePath;
    std::array<PlayingCard*, 10>
        Board{};                      // the top card of each column (its placeholder when empty)
    std::vector<PlayingCard*> Cards;  // every card of the game, stock and placeholders included
    bool GameWasLoaded = false;
    General* Me = nullptr;  // the scene's controller, once it has started
    bool TestMode = false;
    // The records of the running game and of the game before it (General::Own): they stay
    // alive until the game after next is built, so nothing still pointing at one can dangle.
    std::vector<std::unique_ptr<PlayingCard, PlayingCardDeleter>> OwnedRecords, RetiredRecords;
    std::uint64_t recordsMade = 0;  // card records made so far: a new game or restart adds some
};
