// SPDX-License-Identifier: GPL-3.0-or-later
#include "hints/hint.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "scoring/game_recorder.h"
#include "ui/audio_menager.h"

namespace {

// The tables of the game's line of play, as keys: entry d is the table after d steps of the
// undo history (0: none known at that depth). A suggestion never leads back to one of them, so
// that "always take the first hint" cannot go round in a circle (a run into an empty column
// and back, or one of two equal runs swapped with the other). A table that Undo left is no
// longer on the line: playing the undone move again is no circle.
std::vector<std::uint64_t>& SeenTables() {
    return Game::Current().hint.SeenTables;
}

// The table now is the one after `depth` steps: it replaces what the line held from there on.
void NoteTable(std::size_t depth, std::uint64_t key) {
    std::vector<std::uint64_t>& line = SeenTables();
    line.resize(depth, 0);
    line.push_back(key);
}

bool OnTheLine(std::uint64_t key) {
    const std::vector<std::uint64_t>& line = SeenTables();
    return key != 0 && std::find(line.begin(), line.end(), key) != line.end();
}

// A card as suit, value and face: equal cards give equal codes.
std::uint16_t Code(const PlayingCard* card) {
    return static_cast<std::uint16_t>(card->Color() * 64 + card->Value() * 2 +
                                      (card->Visible() ? 1 : 0));
}

constexpr std::uint64_t Offset = 1469598103934665603ull;
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 1099511628211ull;
}
std::uint64_t ColumnEnd(std::uint64_t state) {
    return Mix(state, 0xffff);
}

// The table as the search reads it, once per search: each column's card codes, bottom first,
// with the hash state after each of them, so that the key of the table after any move costs
// a few steps and no allocation.
struct Snapshot {
    static constexpr int MaxColumn = 104;
    std::array<int, 10> length{};
    std::array<std::array<std::uint16_t, MaxColumn>, 10> codes{};
    std::array<std::array<std::uint64_t, MaxColumn + 1>, 10> state{};  // state[c][k]: after k cards
    std::array<std::uint64_t, 10> column{};                            // each column's hash

    void Read() {
        for (size_t c = 0; c < 10; ++c) {
            std::array<std::uint16_t, MaxColumn> down{};
            int n = 0;
            for (PlayingCard* card = General::Board()[c];
                 card && card->Value() >= 1 && n < MaxColumn; card = card->before)
                down[static_cast<size_t>(n++)] = Code(card);
            length[c] = n;
            state[c][0] = Offset;
            for (int k = 0; k < n; ++k) {
                codes[c][static_cast<size_t>(k)] = down[static_cast<size_t>(n - 1 - k)];
                state[c][static_cast<size_t>(k + 1)] =
                    Mix(state[c][static_cast<size_t>(k)], codes[c][static_cast<size_t>(k)]);
            }
            column[c] = ColumnEnd(state[c][static_cast<size_t>(n)]);
        }
    }
    static std::uint64_t Key(const std::array<std::uint64_t, 10>& columns) {
        std::uint64_t h = Mix(Offset, static_cast<std::uint64_t>(AddCards::licz() + 2));
        h = Mix(h, static_cast<std::uint64_t>(PlayingCard::GatherCounter()));
        for (std::uint64_t c : columns) h = Mix(h, c);
        return h;
    }
    std::uint64_t Key() const { return Key(column); }
    // The key after the top `count` cards of column i go onto column j (the card they
    // uncover turned face up).
    std::uint64_t KeyAfterMove(size_t i, size_t j, int count) const {
        const int n = length[i];
        if (count < 1 || count > n) return 0;
        const int k = n - count;  // the cards left in column i
        std::array<std::uint64_t, 10> columns = column;
        columns[i] = k == 0 ? ColumnEnd(Offset)
                            : ColumnEnd(Mix(state[i][static_cast<size_t>(k - 1)],
                                            codes[i][static_cast<size_t>(k - 1)] | 1u));
        std::uint64_t to = state[j][static_cast<size_t>(length[j])];
        for (int t = k; t < n; ++t) to = Mix(to, codes[i][static_cast<size_t>(t)]);
        columns[j] = ColumnEnd(to);
        return Key(columns);
    }
};

// The table the present search is about (read at its start): a scratch copy, rewritten by
// every search, that carries nothing from one search to the next.
Snapshot& Current() {
    static Snapshot snapshot;
    return snapshot;
}

// The move of what's run onto where gives a table this game has had already since its deal
// or restart (the same cards, or equal ones, where they lay): the move that takes the last
// one back, and the longer ways round among equal cards. Against the table of Current().
bool LeadsBack(PlayingCard* what, PlayingCard* where) {
    PlayingCard* moving = what->FindMovable(where);
    const int i = what->TableNumber();
    const int j = where->TableNumber();
    if (!moving || i < 0 || i > 9 || j < 0 || j > 9 || i == j) return false;
    int count = 0;
    for (PlayingCard* card = moving; card && count <= Snapshot::MaxColumn; card = card->next)
        ++count;
    return OnTheLine(Current().KeyAfterMove(static_cast<size_t>(i), static_cast<size_t>(j), count));
}

// The pair of column tops is a legal move, useful by the rule.
bool Useful(PlayingCard* what, PlayingCard* where) {
    return what && where && what->FindMovable(where) && Hint::SmartMove(what, where);
}

// The suggestions of the table of Current(), as pairs of columns: the useful moves that do not
// lead back to a table of the line of play. The next move of the win the solver knows for this
// table (the one B shows) is never left out: Hint and B must not disagree about the way on.
std::vector<std::pair<size_t, size_t>> Suggestions() {
    std::size_t bestFrom = 0, bestTo = 0;
    const GameChanges::KnownMove known = Game::Current().changes.knownMove;
    const bool best = known && known(bestFrom, bestTo);
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < 10; ++i)
        for (size_t j = 0; j < 10; ++j) {
            if (i == j || !Useful(General::Board()[i], General::Board()[j])) continue;
            const bool named = best && bestFrom == i && bestTo == j;
            if (named || !LeadsBack(General::Board()[i], General::Board()[j]))
                out.emplace_back(i, j);
        }
    return out;
}

}  // namespace

void Hint::ForgetTables() {
    SeenTables().clear();
}

void Hint::Refresh() {
    ++Game::Current().hint.searches;
    NoUsefulMoveShown() = false;
    Reset();
    CheckPosiblesMoves();
    index() = static_cast<int>(AllElements().size());
}

void Hint::Reset() {
    DeactivateElement(GetElement(index()));
    AllElements().clear();
}

void Hint::CheckPosiblesMoves() {
    Current().Read();
    NoteTable(Game::Current().history.StepsHistory.size(), Current().Key());  // the undo depth
    for (const auto& [i, j] : Suggestions())
        AllElements().emplace_back(General::Board()[i], General::Board()[j]);
    // An empty list alone proves nothing: the usefulness rule passes over moves that a win may
    // need (a run from one 7 onto another 7 to free what lay under it). The game ends here only
    // when no legal move is left at all; a loss the solver proves ends it from the frame loop.
    if (General::ChosenGame() >= 1 && !SomeMoveIsPossible() && !PlayingCard::AllCardsGather() &&
        !AnyLegalMove())
        General::GameOver();
}

bool Hint::AnySuggestion() {
    Current().Read();
    return !Suggestions().empty();
}

bool Hint::AnyLegalMove() {
    for (size_t i = 0; i < 10; ++i)
        for (size_t j = 0; j < 10; ++j) {
            PlayingCard* s = General::Board()[i];
            PlayingCard* t = General::Board()[j];
            if (i != j && s && t && s->FindMovable(t)) return true;
        }
    return false;
}

bool Hint::SmartMove(PlayingCard* what, PlayingCard* where) {
    return what->Color() == where->Color() ? SmartMove_SameColor(what, where)
                                           : SmartMove_DifferentColor(what, where);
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

bool Hint::SomeMoveIsPossible() {
    return !AllElements().empty() || AddCards::AvailableCards();
}

void Hint::Show() {
    GameRecorder::HintShown();
    if (!AllElements().empty()) {
        DeactivateElement(GetElement(index()));
        AudioMenager::Pick();
        General::ChosenCard_Deselect();
        ++index();
        if (index() >= static_cast<int>(AllElements().size())) index() = 0;
        ActivateElement(GetElement(index()));
        return;
    }
    AudioMenager::NoHint();
    if (AddCards::AvailableCards())
        AddCards::SelectForHint();
    else
        NoUsefulMoveShown() = true;  // the game goes on: a move the rule passes over may still win
}

void Hint::Deselect() {
    if (!AllElements().empty())
        DeactivateElement(GetElement(index()));
    else if (AddCards::AvailableCards())
        AddCards::DeselectForHint();
}

const HintElement* Hint::GetElement(int i) {
    if (i < 0 || i >= static_cast<int>(AllElements().size())) return nullptr;
    return &AllElements()[static_cast<size_t>(i)];
}

void Hint::ActivateElement(const HintElement* element) {
    if (!element || element->What()->IsAdditionalCard || element->Where()->IsAdditionalCard) return;
    SomeElementActive() = true;
    PlayingCard* moving = element->What()->FindMovable(element->Where());
    if (moving) moving->SelectWithLoopedAnimation(moving);
    PlayingCard* target = element->Where()->FindMovable();
    target->SelectWithLoopedAnimation(target);
}

void Hint::DeactivateElement(const HintElement* element) {
    if (!element || !SomeElementActive()) return;
    SomeElementActive() = false;
    element->What()->Deselect();
    element->Where()->Deselect();
}
