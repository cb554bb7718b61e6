// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/history_check.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "history/history.h"

namespace history_check {
namespace {

// Stands for a null card pointer and for a pointer to a card outside General::Cards; every use of
// a link as an index needs a test against it first.
constexpr int None = -1;

// `before` and `next` are entries in Table::cards, not pointers, so relinking them in an undo step
// leaves the real cards alone.
struct Card {
    int value = 0, color = 0, column = None;
    int before = None, next = None;
    bool visible = false, inStock = false, removed = false;
};

// The table as plain values: cards by their entry in General::Cards (0-103 the deck, 104-113
// the placeholders of columns 0-9), the stock counter and the removed-suit counter.
struct Table {
    std::vector<Card> cards;
    // Number of the highest group of ten still in the stock: 4 with all five groups there, -1 with
    // none.
    int stock = 0;
    int removedSuits = 0;

    bool IsPlaceholder(int i) const { return i >= 104; }
    // Follows `next` from the column's placeholder, so an empty column gives the placeholder
    // itself (107 for column 3). The step limit ends the walk even if the links form a ring.
    int Top(int column) const {
        int card = 104 + column;
        for (int steps = 0; cards[static_cast<size_t>(card)].next != None && steps < 114; ++steps)
            card = cards[static_cast<size_t>(card)].next;
        return card;
    }
    Card& operator[](int i) { return cards[static_cast<size_t>(i)]; }
    const Card& operator[](int i) const { return cards[static_cast<size_t>(i)]; }
};

// The same rules as table_invariants, on the copy (shading aside: the spacing pass sets it).
std::string Check(const Table& t) {
    // Each of the 104 deck cards must be placed exactly once, in a column, the stock or a removed
    // suit. `seen` is shared by the three passes, so a card claimed by two of them is caught by
    // the second.
    std::vector<bool> seen(114, false);
    int placed = 0;
    auto place = [&](int i) {
        if (seen[static_cast<size_t>(i)]) return false;
        seen[static_cast<size_t>(i)] = true;
        ++placed;
        return true;
    };
    for (int column = 0; column < 10; ++column) {
        int previous = 104 + column;
        bool faceUpSeen = false;
        // place() fails on a card met before, which also ends the walk when the links run in a
        // circle.
        for (int n = t[previous].next; n != None; previous = n, n = t[n].next) {
            const Card& c = t[n];
            if (t.IsPlaceholder(n) || !place(n))
                return "column " + std::to_string(column) + " meets a card twice";
            if (c.before != previous || c.column != column || c.inStock || c.removed)
                return "column " + std::to_string(column) + " is broken";
            if (faceUpSeen && !c.visible)
                return "column " + std::to_string(column) +
                       " has a face-down card on a face-up one";
            faceUpSeen = faceUpSeen || c.visible;
        }
        if (previous != 104 + column && !t[previous].visible)
            return "column " + std::to_string(column) + " has a face-down card on top";
    }
    if (t.stock < -1 || t.stock > 4) return "the stock counter is " + std::to_string(t.stock);
    // Entries 54-103 form five groups of ten. With the counter at 1, entries 54-73 must be in the
    // stock and 74-103 must not.
    for (int i = 54; i < 104; ++i) {
        const bool inStock = (i - 54) / 10 <= t.stock;
        if (t[i].inStock != inStock) return "the stock does not match its counter";
        if (inStock && (t[i].before != None || t[i].next != None || t[i].visible || !place(i)))
            return "a card lies in the stock and elsewhere";
    }
    int suits = 0;
    for (int i = 0; i < 104; ++i) {
        // A removed suit is found by its King and must run through `next` down to the ace in one
        // colour. A removed card that no King leads to is not placed by this pass.
        if (!t[i].removed || t[i].value != 13) continue;
        int card = i;
        for (int value = 13; value >= 1; --value) {
            if (card == None || t.IsPlaceholder(card) || !t[card].removed ||
                t[card].value != value || t[card].color != t[i].color || !place(card))
                return "a removed suit is broken";
            card = t[card].next;
        }
        ++suits;
    }
    if (suits != t.removedSuits) return "the removed suits do not match their counter";
    // Catches cards that no pass reached, such as one whose links were cut on both sides.
    if (placed != 104) return std::to_string(104 - placed) + " cards lie nowhere";
    return "";
}

// Brings a removed suit back onto the top of its King's column.
std::string RestoreSuit(Table& t, int king, bool turnedUp) {
    // The King must be tested against None before it is used as an index; callers pass on whatever
    // the history record resolved to.
    if (king == None || !t[king].removed || t[king].value != 13)
        return "it names a removal that is not there";
    const int column = t[king].column;
    if (column < 0 || column > 9) return "a removed suit has no column";
    // Found before the King is linked in, since afterwards the walk would run on into the restored
    // suit.
    const int top = t.Top(column);
    for (int card = king, steps = 0; card != None && steps < 13; card = t[card].next, ++steps) {
        t[card].removed = false;
        t[card].visible = true;
        t[card].column = column;
    }
    t[top].next = king;
    t[king].before = top;
    // The removal had turned this card face up, so it goes face down again. A placeholder is left
    // alone, as it has no face to turn.
    if (turnedUp && !t.IsPlaceholder(top)) t[top].visible = false;
    --t.removedSuits;
    return "";
}

// Takes the run that starts at `picked` off its present column and hangs it back on `from`. A suit
// the move completed is restored first, because the run can be lifted only once it lies in a
// column again.
std::string UndoMove(Table& t, int picked, int from, bool fromWasVisible,
                     const std::vector<std::pair<int, bool>>& removals) {
    if (picked == None || t.IsPlaceholder(picked) || from == None) return "it lacks its cards";
    // A file written to the documented format alone has no record of the suit a move removed;
    // undo knows such a move by its moved card lying in a removed suit, and so does this check
    // (the card under the King is left as it lies, as undo leaves it without a record).
    std::vector<std::pair<int, bool>> implied;
    if (removals.empty() && t[picked].removed) {
        int king = picked;
        // Climbs from the moved card to the King of its removed suit, stopping at a card that is
        // not removed.
        for (int steps = 0; t[king].before != None && t[t[king].before].removed && steps < 13;
             ++steps)
            king = t[king].before;
        implied.emplace_back(king, false);
    }
    const std::vector<std::pair<int, bool>>& removed = removals.empty() ? implied : removals;
    if (!removed.empty()) {
        // A move removes at most the suit it completed, which holds the moved card.
        int king = picked;
        for (int steps = 0; t[king].before != None && t[t[king].before].removed && steps < 13;
             ++steps)
            king = t[king].before;
        // Example: a moved 5 that completed a suit leads up to that suit's King, and the single
        // record must name that same King.
        if (removed.size() != 1 || removed[0].first != king || !t[picked].removed)
            return "its removal does not match the moved cards";
        if (std::string wrong = RestoreSuit(t, king, removed[0].second); !wrong.empty())
            return wrong;
    }
    Card& p = t[picked];
    if (p.inStock || p.removed || p.column < 0 || p.column > 9 || !p.visible)
        return "the moved card does not lie face up in a column";
    // The run taken back is one suit, in order, as only such a run moves.
    for (int below = picked, n = p.next; n != None; below = n, n = t[n].next)
        if (t[n].color != t[below].color || t[n].value + 1 != t[below].value)
            return "the cards on the moved card are not a run of one suit";
    // Where it lies now it was put by the move: an empty column or a card one higher.
    const int support = p.before;
    if (support == None ||
        (!t.IsPlaceholder(support) && (!t[support].visible || t[support].value != p.value + 1)))
        return "the moved card lies where no move can have put it";
    // `from` must be the last card of its column, or linking the run to it would cut off the cards
    // below it.
    const Card& f = t[from];
    if (f.inStock || f.removed || f.column < 0 || f.column > 9 || f.column == p.column ||
        f.next != None || (!t.IsPlaceholder(from) && !f.visible))
        return "the card it came from is not a face-up column top of another column";
    t[support].next = None;
    t[from].next = picked;
    p.before = from;
    // The whole run changes column, not just its first card; Check compares the column of every
    // card it walks over.
    for (int card = picked; card != None; card = t[card].next) t[card].column = t[from].column;
    // The move had uncovered this card and turned it up, so taking the move back hides it again.
    if (!fromWasVisible && !t.IsPlaceholder(from)) t[from].visible = false;
    return "";
}

// Puts the ten cards dealt last back into the stock. They can be checked as column tops only after
// the suits that the deal completed are back in place.
std::string UndoDeal(Table& t, const std::vector<std::pair<int, bool>>& removals) {
    // Suits the deal removed come back first, latest first.
    for (auto it = removals.rbegin(); it != removals.rend(); ++it)
        if (std::string wrong = RestoreSuit(t, it->first, it->second); !wrong.empty()) return wrong;
    if (t.stock + 1 > 4) return "there is no deal to take back";
    // The group dealt last lies just above the counter: with the counter at 1 it is group 2,
    // entries 74-83, and entry 74 + k must end column k.
    const int group = t.stock + 1;
    for (int k = 0; k < 10; ++k) {
        const int i = 54 + 10 * group + k;
        Card& c = t[i];
        if (c.inStock || c.removed || c.column != k || c.next != None || !c.visible ||
            c.before == None)
            return "a card of the deal is not on top of column " + std::to_string(k);
        // `before` was checked above, so this index is valid; the card or placeholder under the
        // dealt card becomes the column's end.
        t[c.before].next = None;
        c.before = None;
        c.visible = false;
        c.inStock = true;
    }
    // Raised only after all ten cards are back, so that counter and cards agree when Check runs. A
    // failure midway leaves the copy half undone, which does no harm as PlayBack then stops.
    t.stock = group;
    return "";
}

}  // namespace

std::string PlayBack() {
    const auto& cards = General::Cards();
    // The fixed entries used throughout (54, 104, 114) hold only for a list of this size.
    if (cards.size() != 114) return "the game has no full deck";
    std::unordered_map<const PlayingCard*, int> index;
    Table t;
    // Links are filled in by a second loop, since a card may point to one that has no index yet.
    for (size_t i = 0; i < cards.size(); ++i) {
        const PlayingCard* c = cards[i];
        index[c] = static_cast<int>(i);
        Card copy;
        copy.value = c->Value();
        copy.color = c->Color();
        copy.column = c->TableColumn();
        copy.visible = c->Visible();
        copy.inStock = c->IsAdditionalCard;
        copy.removed = c->IsGather;
        t.cards.push_back(copy);
    }
    auto indexOf = [&](const PlayingCard* c) {
        const auto it = index.find(c);
        return c && it != index.end() ? it->second : None;
    };
    for (size_t i = 0; i < cards.size(); ++i) {
        t.cards[i].before = indexOf(cards[i]->before);
        t.cards[i].next = indexOf(cards[i]->next);
    }
    t.stock = AddCards::licz();
    t.removedSuits = PlayingCard::GatherCounter();
    // Checked before any undo, so that a fault already in the table is not blamed on a step, and
    // so that the first step starts from sound links.
    if (const std::string wrong = Check(t); !wrong.empty())
        return "the table before the undo steps: " + wrong;

    const auto& steps = History::StepsHistory();
    for (size_t k = 0; k < steps.size(); ++k) {
        // The latest step is at the end of the list: with five steps, k = 0 takes entry 4.
        const StepPartHistory& step = *steps[steps.size() - 1 - k];
        std::vector<std::pair<int, bool>> removals;
        // A King that is not among the cards becomes None here, which makes the step fail.
        for (const auto& record : step._Gathered)
            removals.emplace_back(indexOf(record.King), record.TurnedUpCardUnderKing);
        std::string wrong = step.PickedCardsAreAdditional()
                                ? UndoDeal(t, removals)
                                : UndoMove(t, indexOf(step.PickedCard()), indexOf(step.From()),
                                           step.Visible(), removals);
        // Each step therefore starts from a table that has passed the check, which the link walks
        // rely on.
        if (wrong.empty()) wrong = Check(t);
        // Steps are counted from the latest, so "undo step 1 of 5" is the one the player would
        // undo first.
        if (!wrong.empty())
            return "undo step " + std::to_string(k + 1) + " of " + std::to_string(steps.size()) +
                   " (" + (step.PickedCardsAreAdditional() ? "a deal" : "a move") + "): " + wrong;
    }
    return "";
}

}  // namespace history_check
