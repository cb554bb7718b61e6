// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/add_cards.h"

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "layout/refresh_cards_positions.h"
#include "log/debug.h"
#include "platform/runtime.h"
#include "ui/audio_menager.h"

PlayingCard* AddCards::GroupCard(int g, int k) {
    // Group 0 starts at entry 54 and group 4 ends at 54 + 40 + 9 = 103. Group -1 would compute 44
    // to 53, which are entries in front of the stock, so the test of g has to turn it away even
    // though the list is long enough.
    const size_t index = static_cast<size_t>(54 + 10 * g + k);
    return g >= 0 && g <= 4 && index < General::Cards().size() ? General::Cards()[index] : nullptr;
}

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
            // SetVisible comes first because Instantiate picks the face or back template from
            // _visible.
            c->Instantiate(StockPlace(g, k));
        }
    }
}

void AddCards::SelectForHint() {
    if (General::Cards().empty()) return;
    if (PlayingCard* top = NextStockCard()) top->SelectWithLoopedAnimation(top);
}

void AddCards::DeselectForHint() {
    if (General::Cards().empty()) return;
    // Deselect plays the put sound, so a stock card that is not selected is left alone and stays
    // silent.
    if (PlayingCard* top = NextStockCard(); top && top->selected()) top->Deselect();
}

void AddCards::Return_additionalCards() {
    // With licz at 4 nothing has been dealt. Checking the tenth card proves the whole group
    // exists, which is why the loop below uses its cards without a null test.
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
        // Card k must still be the top of column k: the card under it becomes the column's top,
        // and anything lying on card k would drop out of the board.
        if (c->before) {
            General::Board()[static_cast<size_t>(k)] = c->before;
            c->before->next = nullptr;
            c->before = nullptr;
        }
        c->SetCardPosition(StockPlace(licz(), k));
        RefreshCardsPositions{General::Board()[static_cast<size_t>(k)]};
    }
}
