// SPDX-License-Identifier: GPL-3.0-or-later
// Completed suits: a King-to-Ace run of one suit leaves the table for a pile beside the stock
// as soon as its Ace arrives; the eighth removal wins the game.
#include <algorithm>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "history/history.h"
#include "log/debug.h"
#include "scoring/points_menager.h"
#include "ui/audio_menager.h"

void PlayingCard::GatherIfCompleateColor() {
    if (_Value != 1) return;
    PlayingCard* head = FindMovable();
    // The hints are refreshed by the move or the deal that completed the run, once it is done.
    if (head->_Value == 13) head->Gather();
}

void PlayingCard::Gather() {
    Debug::Log("Gather");
    AudioMenager::Gather();
    TopCard()->DeselectSilently();  // the removal has its own sound; the move sounded its put
    PlayingCard* b = before;
    if (!b) {
        Debug::LogError("ERROR: Gather of " + ToString() + " without a card under it");
        return;
    }
    b->SetTableColumn(b->_TableColumn);
    b->next = nullptr;
    PointsMenager::AddValue(100);

    // Pile n lies 0.07 further right for the first three, then they share x and step in depth.
    const int n = GatherCounter();
    const float x = 5.4f + 0.07f * static_cast<float>(std::min(n, 3));
    PlayingCard* card = this;
    for (int j = 13; j >= 1; --j) {
        if (!card) {
            Debug::LogError("ERROR: the completed run of " + ToString() +
                            " has fewer than 13 cards");
            return;
        }
        card->SetCardPosition(
            {x, 2.66f, 1.18f - 0.28f * static_cast<float>(n) - 0.01f * static_cast<float>(j)});
        card->IsGather = true;
        card->Shadow_ON();
        card = card->next;
    }
    const bool turnsUp = !b->_visible && b->_Value >= 1;
    if (turnsUp) {
        Debug::Log("Zmiana na VISIBLE");
        b->SetVisible(true);
    }
    // The undo needs to know what this removal did, also when a stock deal caused it.
    History::NoteGather(this, turnsUp);
    ++GatherCounter();
    if (!AllCardsGather()) return;
    // The winning move is counted before the results are taken (see TryMove).
    if (MoveInProgress())
        WinPending() = true;
    else
        General::WinGame();
}

void PlayingCard::UnGather(PlayingCard* Card) {
    if (!Card) {
        Debug::LogError("ERROR: UnGather without a King");
        return;
    }
    PlayingCard* card = Card;
    for (int steps = 0; card && steps < MaxChainLength; ++steps) {
        card->SetVisible(true);
        card->IsGather = false;
        card = card->next;
    }
    if (Card->_TableColumn < 0 || Card->_TableColumn > 9) {
        Debug::LogError("ERROR: UnGather of " + Card->ToString() + " without a column");
        return;
    }
    Card->MoveWithoutHistory(General::Board()[static_cast<size_t>(Card->_TableColumn)]);
    --GatherCounter();
}

void PlayingCard::CountersReset() {
    GatherCounter() = 0;
    num() = 0;
}
