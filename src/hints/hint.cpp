// SPDX-License-Identifier: GPL-3.0-or-later
#include "hints/hint.h"

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/general.h"
#include "scoring/game_recorder.h"
#include "ui/audio_menager.h"

std::vector<HintElement> Hint::AllElements;
int Hint::index = 0;
bool Hint::SomeElementActive = false;

void Hint::ResetState() {
    AllElements.clear();
    index = 0;
    SomeElementActive = false;
}

void Hint::Refresh() {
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
            if (!s || !t || !s->FindMovable(t)) continue;
            if (!SmartMove(s, t)) continue;
            AllElements.emplace_back(s, t);
        }
    }
    if (General::ChosenGame >= 1 && !SomeMoveIsPossible() && !PlayingCard::AllCardsGather()) General::GameOver();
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
    GameRecorder::HintShown();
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
    if (AddCards::AvailableCards()) AddCards::SelectForHint();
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
