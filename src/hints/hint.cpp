// SPDX-License-Identifier: GPL-3.0-or-later
#include "hints/hint.h"

#include <array>
#include <cstdint>
#include <unordered_set>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/general.h"
#include "ui/audio_menager.h"

namespace {

// The tables reached in this game, as keys: a suggestion never leads back to one of them, so
// that "always take the first hint" cannot go round in a circle (a run into an empty column
// and back, or one of two equal runs swapped with the other).
std::unordered_set<std::uint64_t>& SeenTables() {
    static std::unordered_set<std::uint64_t> seen;
    return seen;
}

using Column = std::vector<std::uint16_t>;

// A card as suit, value and face: equal cards give equal codes.
std::uint16_t Code(const PlayingCard* card) {
    return static_cast<std::uint16_t>(card->Color() * 64 + card->Value() * 2 + (card->Visible() ? 1 : 0));
}

// The column under (and with) top, bottom card first.
Column ColumnCodes(PlayingCard* top) {
    Column codes;
    for (PlayingCard* card = top; card && card->Value() >= 1 && codes.size() < 200; card = card->before)
        codes.push_back(Code(card));
    return Column(codes.rbegin(), codes.rend());
}

std::uint64_t TableKey(const std::array<Column, 10>& columns) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(static_cast<std::uint64_t>(AddCards::licz + 2));
    mix(static_cast<std::uint64_t>(PlayingCard::GatherCounter));
    for (const Column& column : columns) {
        for (std::uint16_t code : column) mix(code);
        mix(0xffff);
    }
    return h;
}

std::array<Column, 10> TableNow() {
    std::array<Column, 10> columns;
    for (size_t c = 0; c < 10; ++c) columns[c] = ColumnCodes(General::Board[c]);
    return columns;
}

// The key of the table after the run from `moving` up leaves column i for column j (the card
// it uncovers turned face up).
std::uint64_t KeyAfterMove(std::array<Column, 10> columns, size_t i, size_t j, PlayingCard* moving) {
    size_t count = 0;
    for (PlayingCard* card = moving; card && count < 200; card = card->next) ++count;
    Column& from = columns[i];
    if (count > from.size()) return 0;
    Column& to = columns[j];
    to.insert(to.end(), from.end() - static_cast<std::ptrdiff_t>(count), from.end());
    from.resize(from.size() - count);
    if (!from.empty()) from.back() |= 1;
    return TableKey(columns);
}

}  // namespace

std::vector<HintElement> Hint::AllElements;
int Hint::index = 0;
bool Hint::SomeElementActive = false;
bool Hint::NoUsefulMoveShown = false;

void Hint::ResetState() {
    AllElements.clear();
    index = 0;
    SomeElementActive = false;
    NoUsefulMoveShown = false;
    SeenTables().clear();
}

void Hint::ForgetTables() { SeenTables().clear(); }

void Hint::Refresh() {
    NoUsefulMoveShown = false;
    SeenTables().insert(TableKey(TableNow()));
    Reset();
    CheckPosiblesMoves();
    index = static_cast<int>(AllElements.size());
}

void Hint::Reset() {
    DeactivateElement(GetElement(index));
    AllElements.clear();
}

void Hint::CheckPosiblesMoves() {
    for (size_t i = 0; i < 10; ++i) {
        for (size_t j = 0; j < 10; ++j) {
            if (i == j) continue;
            PlayingCard* s = General::Board[i];
            PlayingCard* t = General::Board[j];
            if (Suggested(s, t)) AllElements.emplace_back(s, t);
        }
    }
    // An empty list alone proves nothing: the usefulness rule passes over moves that a win may
    // need (a run from one 7 onto another 7 to free what lay under it). The game ends here only
    // when no legal move is left at all; a loss the solver proves ends it from the frame loop.
    if (General::ChosenGame >= 1 && !SomeMoveIsPossible() && !PlayingCard::AllCardsGather() && !AnyLegalMove())
        General::GameOver();
}

bool Hint::Suggested(PlayingCard* what, PlayingCard* where) {
    return what && where && what->FindMovable(where) && SmartMove(what, where) && !LeadsBack(what, where);
}

bool Hint::AnySuggestion() {
    for (size_t i = 0; i < 10; ++i)
        for (size_t j = 0; j < 10; ++j)
            if (i != j && Suggested(General::Board[i], General::Board[j])) return true;
    return false;
}

bool Hint::AnyLegalMove() {
    for (size_t i = 0; i < 10; ++i)
        for (size_t j = 0; j < 10; ++j) {
            PlayingCard* s = General::Board[i];
            PlayingCard* t = General::Board[j];
            if (i != j && s && t && s->FindMovable(t)) return true;
        }
    return false;
}

bool Hint::LeadsBack(PlayingCard* what, PlayingCard* where) {
    PlayingCard* moving = what->FindMovable(where);
    const int i = what->TableNumber();
    const int j = where->TableNumber();
    if (!moving || i < 0 || i > 9 || j < 0 || j > 9 || i == j) return false;
    const std::uint64_t key = KeyAfterMove(TableNow(), static_cast<size_t>(i), static_cast<size_t>(j), moving);
    return SeenTables().count(key) > 0;
}

bool Hint::SmartMove(PlayingCard* what, PlayingCard* where) {
    return what->Color() == where->Color() ? SmartMove_SameColor(what, where) : SmartMove_DifferentColor(what, where);
}

bool Hint::SmartMove_SameColor(PlayingCard* what, PlayingCard* where) {
    PlayingCard* h = what->FindMovable();
    PlayingCard* g = where->FindMovable();
    PlayingCard* m = what->FindMovable(where);
    if (!m) return false;
    return m->Value() == h->Value() || h->Value() < g->Value();
}

bool Hint::SmartMove_DifferentColor(PlayingCard* what, PlayingCard* where) {
    PlayingCard* h = what->FindMovable();
    PlayingCard* g = where->FindMovable();
    PlayingCard* m = what->FindMovable(where);
    // A run is never split onto another suit or into an empty column.
    if (!m || m->Value() != h->Value()) return false;
    PlayingCard* b = h->before;
    if (!b) return false;
    if (where->Value() < 0) return b->Value() >= 0;  // not a run that already fills its column
    // The card under the run counts with its value, face up or not.
    return b->Value() != h->Value() + 1 || b->FindMovable()->Value() < g->Value();
}

bool Hint::SomeMoveIsPossible() { return !AllElements.empty() || AddCards::AvailableCards(); }

void Hint::Show() {
    if (!AllElements.empty()) {
        DeactivateElement(GetElement(index));
        AudioMenager::Pick();
        General::ChosenCard_Deselect();
        ++index;
        if (index >= static_cast<int>(AllElements.size())) index = 0;
        ActivateElement(GetElement(index));
        return;
    }
    AudioMenager::NoHint();
    if (AddCards::AvailableCards())
        AddCards::SelectForHint();
    else
        NoUsefulMoveShown = true;  // the game goes on: a move the rule passes over may still win
}

void Hint::Deselect() {
    if (!AllElements.empty())
        DeactivateElement(GetElement(index));
    else if (AddCards::AvailableCards())
        AddCards::DeselectForHint();
}

const HintElement* Hint::GetElement(int i) {
    if (i < 0 || i >= static_cast<int>(AllElements.size())) return nullptr;
    return &AllElements[static_cast<size_t>(i)];
}

void Hint::ActivateElement(const HintElement* element) {
    if (!element || element->What()->IsAdditionalCard || element->Where()->IsAdditionalCard) return;
    SomeElementActive = true;
    PlayingCard* moving = element->What()->FindMovable(element->Where());
    if (moving) moving->SelectWithLoopedAnimation(moving);
    PlayingCard* target = element->Where()->FindMovable();
    target->SelectWithLoopedAnimation(target);
}

void Hint::DeactivateElement(const HintElement* element) {
    if (!element || !SomeElementActive) return;
    SomeElementActive = false;
    element->What()->Deselect();
    element->Where()->Deselect();
}
