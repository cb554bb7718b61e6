// SPDX-License-Identifier: GPL-3.0-or-later
// The stock's deal: a press on a stock card deals through the game's command, and the deal of
// the next group, one card onto each column, as its undo step.
#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "hints/hint.h"
#include "history/history.h"
#include "layout/refresh_cards_positions.h"
#include "scoring/game_recorder.h"

void AddCards::OnPointerDown() {
    if (!General::TableTakesPresses()) return;
    PlayingCard* card = General::FindCard(gameObject()->name());
    if (card && card->IsAdditionalCard) {
        Game::Current().DealFromStock();
        return;
    }
    General::ChosenCard_Deselect();
    Hint::Deselect();
}

void AddCards::MoveAdditionalCards() {
    if (licz() >= 0 && GroupCard(licz(), 9)) {
        GameRecorder::Dealt();  // before the deal: its last suit may win the game
        if (General::ChosenCard()) {
            General::ChosenCard()->Deselect();
            General::ChosenCard() = nullptr;
        }
        PlayingCard::DelayON() = true;
        for (int k = 0; k < 10; ++k) {
            PlayingCard* c = GroupCard(licz(), k);
            c->before = nullptr;
            c->next = nullptr;
            c->SetVisible(true);
            c->MoveWithoutHistory(General::Board()[static_cast<size_t>(k)]);
            c->IsAdditionalCard = false;
            c->GatherIfCompleateColor();
            RefreshCardsPositions{c};
        }
        // Counted before the step ends: the hint refresh that follows it must see the stock as
        // the deal left it, or a deal that leaves no useful move would not end the game.
        --licz();
        History::AddAdditionalCardsToStep();
        Game::Current().changes.Tell(GameChange::TableChanged);
    }
    PlayingCard::DelayON() = false;
    PlayingCard::ValueForDelay() = 0;
}
