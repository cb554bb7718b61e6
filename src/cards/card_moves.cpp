// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of play and the player's move: what may lie on what, which part of a column
// moves, the relinking, and the drop target under a dragged run.
#include <cmath>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "hints/hint.h"
#include "history/history.h"
#include "layout/refresh_cards_positions.h"
#include "log/debug.h"
#include "scoring/game_recorder.h"
#include "scoring/moves_menager.h"
#include "ui/audio_menager.h"

bool PlayingCard::CanPutWithColor(const PlayingCard* What, const PlayingCard* Where) {
    return What && Where && Where->_visible && What->_CardColor == Where->_CardColor &&
           What->_Value + 1 == Where->_Value;
}

PlayingCard* PlayingCard::FindMovable() {
    PlayingCard* card = this;
    for (int steps = 0; steps < MaxChainLength && CanPutWithColor(card, card->before); ++steps)
        card = card->before;
    return card;
}

PlayingCard* PlayingCard::FindMovable(const PlayingCard* OnWhere) {
    if (!OnWhere) return nullptr;
    PlayingCard* c = this;
    for (int steps = 0; c && c->_Value >= 1 && steps < MaxChainLength; ++steps) {
        if (OnWhere->_Value < 0) return c->FindMovable();
        if (c->_Value + 1 == OnWhere->_Value) return c;
        if (!CanPutWithColor(c, c->before)) return nullptr;
        c = c->before;
    }
    return nullptr;
}

PlayingCard* PlayingCard::CardToMoveOnto(PlayingCard* where) {
    if (!where) return nullptr;
    PlayingCard* t = where->TopCard();
    PlayingCard* s = TopCard();
    if (!s || !t || (t->_Value < 0 && t->next)) return nullptr;
    // Stock cards and placeholders never take part: a move onto the stock would link a table
    // run into it, and a chosen card that went back to the stock (or an empty source) has
    // nothing to move.
    if (t->IsAdditionalCard || s->IsAdditionalCard || s->_Value < 1) return nullptr;
    PlayingCard* m = t->_Value < 1 ? s->FindMovable() : s->FindMovable(t);
    if (!m || !m->before) return nullptr;
    // Cards still flying in the opening deal neither move nor take a run.
    if (t->OnOpeningFlight() || s->OnOpeningFlight() || m->OnOpeningFlight()) return nullptr;
    return m;
}

bool PlayingCard::TryMove(PlayingCard* where) {
    Debug::Log("TryMove: " + ToString() + " in " +
               (where ? where->ToString() : std::string("null")));
    PlayingCard* m = CardToMoveOnto(where);
    if (!m) return false;
    PlayingCard* t = where->TopCard();
    PlayingCard* u = m->before;
    AudioMenager::Put();  // once for the move, however many runs it lets go of
    MoveInProgress() = true;
    m->Move(t);
    MoveInProgress() = false;
    GameRecorder::Moved(m->CardNumberID, t->TableColumn());
    MovesMenager::set_add(1);
    if (WinPending()) {
        WinPending() = false;
        General::WinGame();
    }
    if (!u->_visible && u->_Value >= 1) {
        Debug::Log("Zmiana na VISIBLE");
        u->SetVisible(true);
    }
    RefreshCardsPositions{t};
    RefreshCardsPositions{u};
    Hint::Refresh();
    Game::Current().changes.Tell(GameChange::TableChanged);
    return true;
}

void PlayingCard::Move(PlayingCard* where) {
    Debug::Log("Move: " + ToString() + " na: " + where->ToString());
    History::AddCardToStep(this, before);
    Hint::Reset();  // the hint shown goes before its cards move; TryMove finds the new ones
    if (_TableColumn >= 0 && _TableColumn < 10)
        General::Board()[static_cast<size_t>(_TableColumn)] = before;
    if (PlayingCard* sourceTop = TopCard()) sourceTop->DeselectSilently();
    where->TopCard()->DeselectSilently();
    MoveWithoutHistory(where);
    if (where->_TableColumn >= 0 && where->_TableColumn < 10)
        General::Board()[static_cast<size_t>(where->_TableColumn)]->GatherIfCompleateColor();
    History::AttachPendingGathers();
}

void PlayingCard::MoveWithoutHistory(PlayingCard* where) {
    if (!where) {
        Debug::LogError("ERROR: MoveWithoutHistory of " + ToString() + " onto nothing");
        return;
    }
    // x and every card lying on it, one by one from the bottom; the last ends as the top.
    PlayingCard* target = where;
    PlayingCard* x = this;
    for (int steps = 0; steps < MaxChainLength; ++steps) {
        if (x->before) x->before->next = nullptr;
        x->before = target;
        target->next = x;
        x->SetTableColumn(target->_TableColumn);
        if (!x->next || x->next == x) return;
        target = x;
        x = x->next;
    }
    Debug::LogError("ERROR: the run of " + ToString() + " does not end");
}

PlayingCard* PlayingCard::BoundedCard() {
    platform::GameObject* object = Object();
    if (!object) {
        Debug::LogError("ERROR: BoundedCard of " + ToString() + " without a scene object");
        return this;
    }
    const Vector3 dragged = object->position();
    PlayingCard* chosen = nullptr;
    float chosenDistance = 0;
    for (int i = 0; i < 10; ++i) {
        if (i == _TableColumn) continue;
        PlayingCard* t = General::Board()[static_cast<size_t>(i)];
        if (!t) continue;
        if (std::fabs(t->_position.x - dragged.x) > 0.9f) continue;
        Debug::Log("BoundedCard: " + t->ToString());
        const float dx = t->_position.x - dragged.x, dy = t->_position.y - dragged.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (!chosen || distance < chosenDistance) {
            chosen = t;
            chosenDistance = distance;
        }
    }
    return chosen;
}
