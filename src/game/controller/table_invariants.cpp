// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/controller/table_invariants.h"

#include <set>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"

namespace table_invariants {

// Walks the whole table and returns a sentence for the first rule found broken, or an empty text.
// Columns, stock and removed suits are checked in that order, and each stage adds its cards to the
// shared set placed, so a card met twice or never shows up. The code relies on fixed positions in
// General::Cards(): 0 to 103 are playing cards, of which 54 to 103 start in the stock, and 104 to
// 113 are the column placeholders. The size is therefore tested before anything is indexed.
std::string Check() {
    const auto& cards = General::Cards();
    if (cards.size() != 114)
        return "the game has " + std::to_string(cards.size()) + " cards instead of 114";
    std::set<const PlayingCard*> placed;
    std::set<int> ids;
    for (size_t i = 0; i < cards.size(); ++i) {
        const PlayingCard* c = cards[i];
        if (!ids.insert(c->CardNumberID).second) return "two cards share the number " + c->ID();
        if ((i < 104) != (c->Value() >= 1 && c->Value() <= 13))
            return "entry " + std::to_string(i) + " is " + c->ToString();
    }
    for (int column = 0; column < 10; ++column) {
        const PlayingCard* placeholder = cards[static_cast<size_t>(104 + column)];
        if (placeholder->CardNumberID != 104 + column || placeholder->TableColumn() != column)
            return "the placeholder of column " + std::to_string(column) + " is " +
                   placeholder->ToString();
        const PlayingCard* card = placeholder;
        bool faceUpSeen = false;
        while (card->next) {
            const PlayingCard* n = card->next;
            // This also bounds the walk: a loop in the next links comes back to a card already in
            // placed and returns here instead of running forever.
            if (placed.count(n) || n->Value() < 1)
                return "column " + std::to_string(column) + " meets a card twice";
            placed.insert(n);
            // The shading walk further down follows before, so the back links have to be proved
            // first.
            if (n->before != card)
                return n->ToString() + " does not lie on the card that points at it";
            if (n->TableColumn() != column)
                return n->ToString() + " lies in column " + std::to_string(column);
            if (n->IsAdditionalCard || n->IsGather)
                return n->ToString() + " lies in a column and elsewhere";
            if (faceUpSeen && !n->Visible())
                return n->ToString() + " lies face down on a face-up card";
            faceUpSeen = faceUpSeen || n->Visible();
            card = n;
        }
        if (General::Board()[static_cast<size_t>(column)] != card)
            return "the top of column " + std::to_string(column) + " is not its last card";
        // A column's top is always face up: play turns it, and a face-down top could neither
        // be turned nor taken.
        if (card != placeholder && !card->Visible())
            return card->ToString() + " lies face down on top of column " + std::to_string(column);
        // Shading as the column spacing leaves it: the top run bright, face-up cards below it dark.
        bool inTopRun = true;
        // Goes down from the top card. The pair is tested after the shading of c, so the card at
        // which the run breaks still counts as part of it, and only the cards beneath must be
        // dark.
        for (const PlayingCard* c = card; c->Value() >= 1; c = c->before) {
            if (inTopRun && c->shadow())
                return c->ToString() + " lies in the top run but is shaded";
            if (!inTopRun && c->Visible() && !c->shadow())
                return c->ToString() + " lies below the top run but is bright";
            if (!PlayingCard::CanPutWithColor(c, c->before)) inTopRun = false;
        }
    }
    // The counter is the index of the last group still in the stock: 4 means all fifty cards, -1
    // an empty stock.
    if (AddCards::licz() < -1 || AddCards::licz() > 4)
        return "the stock counter is " + std::to_string(AddCards::licz());
    for (int i = 54; i < 104; ++i) {
        const PlayingCard* c = cards[static_cast<size_t>(i)];
        // Entries come in groups of ten. With a counter of 2, groups 0 to 2 (entries 54 to 83)
        // must be in the stock and 84 to 103 must not.
        const bool inStock = (i - 54) / 10 <= AddCards::licz();
        if (c->IsAdditionalCard != inStock)
            return c->ToString() + (inStock ? " is missing from" : " lies in") + " the stock";
        if (inStock) {
            if (c->before || c->next || c->Visible() || placed.count(c))
                return c->ToString() + " lies in the stock and elsewhere";
            placed.insert(c);
        }
    }
    int removedSuits = 0;
    for (const PlayingCard* c : cards) {
        // Each removed suit is entered at its king and followed through next down to the ace.
        if (!c->IsGather || c->Value() != 13) continue;
        const PlayingCard* card = c;
        for (int value = 13; value >= 1; --value) {
            if (!card || !card->IsGather || card->Value() != value || card->Color() != c->Color() ||
                placed.count(card))
                return "the removed suit of " + c->ToString() + " is broken";
            placed.insert(card);
            card = card->next;
        }
        ++removedSuits;
    }
    if (removedSuits != PlayingCard::GatherCounter())
        return "the removed-suit counter is " + std::to_string(PlayingCard::GatherCounter()) +
               " for " + std::to_string(removedSuits) + " removed suits";
    // Every insert above was guarded against repeats, so 104 entries mean that each card has
    // exactly one place.
    if (placed.size() != 104) return std::to_string(104 - placed.size()) + " cards lie nowhere";
    return "";
}

}  // namespace table_invariants
