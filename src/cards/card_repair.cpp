// SPDX-License-Identifier: GPL-3.0-or-later
// The repair of the columns: rebuilds each column's before links and places from its next
// links, then lays the column out anew.
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "layout/refresh_cards_positions.h"
#include "log/debug.h"

void PlayingCard::RepaiPointerOfBefore(PlayingCard* card) {
    if (!card) return;
    for (int steps = 0; card->next && steps < MaxChainLength; ++steps) {
        PlayingCard* n = card->next;
        n->before = card;
        n->_position =
            card->CardNumberID <= 103 ? card->_position + General::CardShift : card->_position;
        n->SetTableColumn(card->_TableColumn);
        card = n;
    }
    RefreshCardsPositions{card};
}

void PlayingCard::Repairer() {
    for (int i = 104; i <= 113; ++i) {
        RepaiPointerOfBefore(General::FindCard(std::to_string(i)));
        Debug::Log("Repairer of:" + std::to_string(i));
    }
    anomalies() = false;
}
