// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/add_cards.h"

#include "cards/playing_card.h"
#include "game/game.h"
#include "game/general.h"
#include "hints/hint.h"
#include "history/history.h"
#include "layout/refresh_cards_positions.h"
#include "log/debug.h"
#include "platform/runtime.h"
#include "scoring/game_recorder.h"
#include "ui/audio_menager.h"

namespace {

// The k-th card of deal group g, or null when the list is shorter than a dealt game's.
PlayingCard* GroupCard(int g, int k) {
    const size_t index = static_cast<size_t>(54 + 10 * g + k);
    return g >= 0 && g <= 4 && index < General::Cards().size() ? General::Cards()[index] : nullptr;
}

}  // namespace

platform::Vector3 AddCards::StockPlace(int group, int k) {
    const float g = static_cast<float>(group);
    float z = 1.18f - 0.28f * g;
    for (int i = 0; i <= k; ++i) z += 0.01f;  // added card by card, as the layout does
    return {3.92f + 0.07f * g, 2.66f, z};
}

PlayingCard* AddCards::NextStockCard() {
    return GroupCard(licz(), 0);
}

void AddCards::DealAdditionalCards() {
    for (int g = 0; g <= 4; ++g) {
        for (int k = 0; k < 10; ++k) {
            PlayingCard* c = GroupCard(g, k);
            if (!c) return;
            c->IsAdditionalCard = true;
            c->SetVisible(false);
            c->Instantiate(StockPlace(g, k));
        }
    }
}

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

void AddCards::SelectForHint() {
    if (General::Cards().empty()) return;
    if (PlayingCard* top = NextStockCard()) top->SelectWithLoopedAnimation(top);
}

void AddCards::DeselectForHint() {
    if (General::Cards().empty()) return;
    if (PlayingCard* top = NextStockCard(); top && top->selected()) top->Deselect();
}

void AddCards::Return_additionalCards() {
    if (licz() + 1 > 4 || !GroupCard(licz() + 1, 9)) {
        Debug::LogError("ERROR: no deal to take back (licz " + std::to_string(licz()) + ")");
        return;
    }
    ++licz();
    AudioMenager::Pick();
    for (int k = 0; k < 10; ++k) {
        PlayingCard* c = GroupCard(licz(), k);
        c->SetVisible(false);
        c->IsAdditionalCard = true;
        if (c->before) {
            General::Board()[static_cast<size_t>(k)] = c->before;
            c->before->next = nullptr;
            c->before = nullptr;
        }
        c->SetCardPosition(StockPlace(licz(), k));
        RefreshCardsPositions{General::Board()[static_cast<size_t>(k)]};
    }
}
