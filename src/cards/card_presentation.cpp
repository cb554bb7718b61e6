// SPDX-License-Identifier: GPL-3.0-or-later
// How cards are shown: scene objects made from the face, back or placeholder templates,
// flights to their places (lifted in front of the table), selection, the hint pulse,
// darkening, and the run that follows the pointer during a drag.
#include <algorithm>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/timings.h"
#include "log/debug.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "ui/audio_menager.h"

namespace {

platform::Scene& Scene() {
    return platform::Runtime::Get().scene();
}
platform::Animations& Animations() {
    return platform::Runtime::Get().animations();
}

// Used for placeholders, which are drawn only while a hint points at them. The scene is told by
// hand because the renderer's field is written directly.
void SetSpriteDrawing(platform::GameObject* object, bool on) {
    if (!object) return;
    if (auto* sprite = object->GetComponent<platform::SpriteRenderer>()) {
        sprite->enabled = on;
        Scene().MarkChanged();
    }
}

}  // namespace

void PlayingCard::Instantiate() {
    Debug::Log("Instantiate: " + ToString());
    // The replacement starts with the template's own tint and scale, so a caller whose card is
    // darkened or selected has to apply those again, as OnOpeningFlight does.
    if (auto* old = Object()) Scene().Destroy(old);
    platform::GameObject* object = Scene().Instantiate(_visible ? _ImageCard : _back(), _position);
    object->SetName(ID());
    ActiveObject = object;
}

void PlayingCard::Instantiate(const Vector3& Position) {
    // _position is only borrowed here: Instantiate creates the object wherever _position points.
    // The card then jumps to its place without a flight, yet still adds one DealStagger, so
    // flights queued after it start later.
    _position = StartPostitionForDeallingCards;
    Instantiate();
    _position = Position;
    if (auto* object = Object()) object->SetPosition(Position);
    ValueForDelay() += timings::DealStagger;
}

void PlayingCard::Instantiate(int TableColumn) {
    if (TableColumn < 0 || TableColumn > 9 || !General::Board()[static_cast<size_t>(TableColumn)]) {
        Debug::LogError("ERROR: no column " + std::to_string(TableColumn) + " to deal " +
                        ToString() + " onto");
        return;
    }
    PlayingCard* b = General::Board()[static_cast<size_t>(TableColumn)];
    before = b;
    b->next = this;
    next = nullptr;
    // The wide step is used only when both cards are face up; a face-down card on either side
    // gives the narrow one.
    _position =
        b->_position + (_visible && b->_visible ? General::CardShift : General::HideCardShift);
    if (auto* old = Object()) Scene().Destroy(old);
    // Every card flies face down; one dealt face up turns when it lands (OnOpeningFlight).
    platform::GameObject* object = Scene().Instantiate(_back(), StartPostitionForDeallingCards);
    ActiveObject = object;
    OpeningFlight = true;
    WatchOpeningFlights();
    // Only the flag is set, not the tint. It makes SetCardPosition slide a face-down card without
    // lifting it.
    _shadow = !_visible;
    object->SetName(ID());
    SetTableColumn(TableColumn);
    object->SetPosition(object->position() + HighOnAnimationTime);
    // The delay grows with each card, so if it stood at 0 for the first card, the third leaves
    // after 2 * DealStagger.
    Animations().MoveTo(object, _position, AnimationSpeedForDealling, ValueForDelay());
    ValueForDelay() += timings::DealStagger;
}

// Not a plain query: the first call after the flight has ended also lands the card, swapping the
// back for the face. The flag is cleared before that, so landing happens once per flight. A card
// without a scene object counts as landed.
bool PlayingCard::OnOpeningFlight() {
    if (!OpeningFlight) return false;
    platform::GameObject* object = Object();
    if (object && Animations().IsMoving(object)) return true;
    OpeningFlight = false;
    if (_visible) {
        Instantiate();  // the face, at its place, with the tint and scale the card has now
        if (_shadow) ChangeShadowIntensity(ShadowIntensity);
        if (_SelectStatus) ChangeScale(General::chosenScale);
    } else if (object) {
        object->SetPosition(_position);  // a flight stopped short ends at its place all the same
    }
    return false;
}

bool PlayingCard::LandOpeningFlights() {
    bool flying = false;
    // The call stands left of the || so that every card is asked. The other way round, the first
    // card still flying would keep later ones from being landed in this pass.
    for (PlayingCard* card : General::Cards()) flying = card->OnOpeningFlight() || flying;
    return flying;
}

void PlayingCard::WatchOpeningFlights() {
    if (OpeningFlightsWatched()) return;
    General* controller = General::Me();
    if (!controller || !controller->gameObject()) return;  // no frame loop: cards land when asked
    OpeningFlightsWatched() = true;
    controller->StartRoutine(nullptr, [] {
        // Cleared before watching again, since WatchOpeningFlights returns at once while the flag
        // is set and the watch would end with cards still in the air.
        OpeningFlightsWatched() = false;
        if (LandOpeningFlights()) WatchOpeningFlights();
    });
}

void PlayingCard::SetCardPosition(const Vector3& position) {
    // _position is the destination from this moment on, while the object may still be on its way.
    // Code that needs what is seen on screen reads the object's position instead.
    _position = position;
    platform::GameObject* object = Object();
    if (!object) return;
    bool lift;
    // In a staggered deal the delay is raised before use, so counting from 0 the first card waits
    // one StockDealStagger and the tenth waits ten, and only a card with nothing on it is lifted.
    // Otherwise the delay is reset and every card that is not shadowed is lifted.
    if (DelayON()) {
        ValueForDelay() += timings::StockDealStagger;
        lift = next == nullptr;
    } else {
        ValueForDelay() = 0;
        lift = !_shadow;
    }
    if (lift) object->SetPosition(object->position() + HighOnAnimationTime);
    Animations().MoveTo(object, position, AnimationSpeed, ValueForDelay());
}

void PlayingCard::SetSelectStatus(bool selected) {
    _SelectStatus = selected;
    ChangeScale(selected ? General::chosenScale : General::normalScale);
}

void PlayingCard::ChangeScale(const Vector3& NewScale) {
    if (auto* object = Object()) object->SetLocalScale(NewScale);
}

void PlayingCard::Select() {
    // Selection starts at the head of the movable run, not at the card asked: for a 5 lying on the
    // 6 and 7 of its suit, with no matching 8 below, the head is the 7 and all three are selected.
    PlayingCard* head = FindMovable();
    AudioMenager::Pick();
    Select(head);
}

void PlayingCard::Select(PlayingCard* selectedCard) {
    if (!selectedCard) {
        Debug::LogError("ERROR: Select of nothing");
        return;
    }
    Debug::Log("Select: " + selectedCard->ToString());
    PlayingCard* card = selectedCard;
    // The step limit ends the walk even if damaged links form a loop.
    for (int steps = 0; card && steps < MaxChainLength; ++steps, card = card->next)
        card->SetSelectStatus(true);
}

void PlayingCard::SelectWithLoopedAnimation(PlayingCard* selectedCard) {
    PlayingCard* card = selectedCard;
    for (int steps = 0; card && steps < MaxChainLength; ++steps, card = card->next) {
        if (card->_Value <= 0) SetSpriteDrawing(card->Object(), true);
        Animations().ScalePingPong(card->Object(), General::chosenScale, HintLoopTime);
        // The flag is set directly because SetSelectStatus would also set the scale, which the
        // pulse is driving. DeselectSilently relies on the flag to find these cards.
        card->_SelectStatus = true;
    }
}

void PlayingCard::Deselect() {
    AudioMenager::Put();
    DeselectSilently();
}

void PlayingCard::DeselectSilently() {
    PlayingCard* t = TopCard();
    // Walks down from the top and stops at the first card not selected, so a column without a
    // selection is left untouched, and a selection is found only if it reaches the top card.
    for (int steps = 0; t && t->_SelectStatus && steps < MaxChainLength; ++steps, t = t->before) {
        platform::GameObject* object = t->Object();
        if (t->_Value < 0) SetSpriteDrawing(object, false);
        if (object) {
            // The animation stops before place and scale are restored, or its next step would
            // overwrite them. This also cuts short a flight, and the card then appears at its
            // destination at once.
            Animations().Stop(object);
            object->SetPosition(t->_position);
        }
        t->SetSelectStatus(false);
    }
}

void PlayingCard::Shadow_ON() {
    ChangeShadowIntensity(ShadowIntensity);
    _shadow = true;
}

void PlayingCard::Shadow_OFF() {
    ChangeShadowIntensity(NormalIntensity);
    _shadow = false;
}

void PlayingCard::ChangeShadowIntensity(float Intensity) {
    ChangeShadowIntensity(this, Intensity);
}

void PlayingCard::ChangeShadowIntensity(PlayingCard* ChosenCard, float Intensity) {
    if (!ChosenCard) return;
    const float i = std::clamp(Intensity, 0.f, 1.f);
    platform::GameObject* object = ChosenCard->Object();
    if (!object) return;
    if (auto* sprite = object->GetComponent<platform::SpriteRenderer>()) {
        // One value for red, green and blue darkens the card evenly; alpha stays 1, so it never
        // turns transparent.
        sprite->color = {i, i, i, 1};
        Scene().MarkChanged();
    }
}

void PlayingCard::MoveSelected(const Vector3& position) {
    PlayingCard* top = TopCard();
    // The first call of a drag only records the pointer, since a movement needs two points.
    // MoveSelectedReset must run before the next drag, or its first step would be measured from
    // where the last one ended.
    if (!MovedCards) {
        MoveCardBeforePosition = position;
        MovedCards = true;
        return;
    }
    // Old minus new, so subtracting it below follows the pointer: from x 2.0 to 2.3, dx is -0.3
    // and the card moves 0.3 to the right.
    const float dx = MoveCardBeforePosition.x - position.x;
    const float dy = MoveCardBeforePosition.y - position.y;
    MoveCardBeforePosition = position;
    platform::GameObject* topObject = top ? top->Object() : nullptr;
    if (!topObject) {
        Debug::LogError("ERROR: drag of " + ToString() + " without a scene object");
        return;
    }
    const Vector3 at = topObject->position();
    topObject->SetPosition({at.x - dx, at.y - dy, DragDepth});
    PlayingCard* c = top->before;
    for (int steps = 0;
         c && c->_SelectStatus && c->_Value >= 1 && c->_visible && steps < MaxChainLength;
         ++steps, c = c->before) {
        // Each card is placed from the one lying on it, which has already moved, so the order from
        // the top down matters. CardShift is the step from a card to the one on it, hence the
        // subtraction.
        platform::GameObject* above = c->next ? c->next->Object() : nullptr;
        if (auto* object = c->Object(); object && above)
            object->SetPosition(above->position() - General::CardShift);
    }
}

void PlayingCard::MoveSelectedReset() {
    MovedCards = false;
    PlayingCard* top = TopCard();
    if (!top) return;
    // Cards go back to _position at once, without a flight; the drag moved only the scene objects
    // and left _position as it was.
    if (auto* object = top->Object()) object->SetPosition(top->_position);
    PlayingCard* c = top->before;
    for (int steps = 0; c && c->_Value >= 1 && c->_SelectStatus && steps < MaxChainLength;
         ++steps, c = c->before)
        if (auto* object = c->Object()) object->SetPosition(c->_position);
}
