// SPDX-License-Identifier: GPL-3.0-or-later
// cards/add_cards: the stock. Its cards are entries 54 to 103 of General::Cards, dealt ten at
// a time from the back of the list; licz names the next group (4 down to 0, -1 when empty).
// As a component it sits on every card object and deals when a stock card is pressed (the
// press and the deal are in cards/stock_deal.cpp, which calls the undo history and the hints).
#pragma once

#include "game/game.h"
#include "platform/component.h"
#include "platform/math.h"

class PlayingCard;

class AddCards : public platform::Component {
  public:
    static int& licz() { return Game::Current().addCards.licz; }

    // Lays the 50 stock cards face down on their five stacks.
    static void DealAdditionalCards();
    // Deals the next group, one card onto each column.
    static void MoveAdditionalCards();
    static bool AvailableCards() { return licz() >= 0; }
    static void SelectForHint();
    static void DeselectForHint();
    static void ResetCounter() { licz() = 4; }
    // Takes the most recent deal back onto the stock (undo).
    static void Return_additionalCards();
    static int AdditionalCardsCounter() { return licz(); }
    // A counter outside -1 to 4 can only come from a damaged file; it is clamped.
    static void LoadAdditionalCardsCounter(int counter) {
        licz() = counter < -1 ? -1 : counter > 4 ? 4 : counter;
    }
    // Where the k-th card (0 to 9) of group g lies.
    static platform::Vector3 StockPlace(int group, int k);
    // The first card of the next deal, or null.
    static PlayingCard* NextStockCard();
    // The k-th card (0 to 9) of stock group g, or null when the list is shorter than a dealt
    // game's.
    static PlayingCard* GroupCard(int g, int k);

    bool HandlesPointerDown() const override { return true; }
    void OnPointerDown() override;
};
