// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/controller/auto_move.h"

#include <memory>
#include <utility>
#include <vector>

#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/timings.h"
#include "platform/runtime.h"
#include "ui/audio_menager.h"
#include "ui/windows_menager.h"

namespace auto_move {
namespace {

// The run swings right, then left, then home: two short flights.
constexpr float ShakeOffset = 0.08f;
constexpr float ShakeSpeed = timings::ShakeSpeed;
constexpr float ShakeLeg = timings::ShakeLeg;  // real time before the flight home

// Each card of the run is set 0.08 to the right at once and flies to 0.08 left of its place, a
// sweep of 0.16; a routine on the controller sends it home once ShakeLeg has passed.
void Shake(PlayingCard* card) {
    platform::Runtime& rt = platform::Runtime::Get();
    // Records outlive a routine's wait (see General::Own); the objects may not.
    std::vector<std::pair<PlayingCard*, platform::ObjectHandle>> cards;
    for (PlayingCard* c = card; c && cards.size() < 104; c = c->next) {
        platform::GameObject* object = c->ActiveObject.get();
        if (!object) continue;
        object->SetPosition(c->CardPosition() + platform::Vector3(ShakeOffset, 0, 0));
        rt.animations().MoveTo(object, c->CardPosition() - platform::Vector3(ShakeOffset, 0, 0),
                               ShakeSpeed, 0);
        cards.emplace_back(c, object);
    }
    if (!General::Me() || !General::Me()->gameObject()) return;
    // The list is captured by copy because this function has returned by the time the routine
    // runs. A card whose object is gone or was replaced during the wait is passed over, and
    // CardPosition is read afresh for the flight home.
    General::Me()->StartRoutine(std::make_unique<WaitForSecondsRealTime>(ShakeLeg), [cards] {
        for (const auto& [c, handle] : cards)
            if (platform::GameObject* object = handle.get(); object && c->ActiveObject == handle)
                platform::Runtime::Get().animations().MoveTo(object, c->CardPosition(), ShakeSpeed,
                                                             0);
    });
}

}  // namespace

PlayingCard* BestPlace(PlayingCard* card) {
    if (!card || card->Value() < 1 || !card->Visible() || card->shadow() ||
        card->IsAdditionalCard || card->IsGather)
        return nullptr;
    // Only a card in columns 0 to 9 has a run to move; the number also keeps its own column out of
    // the search below.
    const int from = card->TableColumn();
    if (from < 0 || from > 9) return nullptr;
    // The card must head a run up to its column's top.
    for (PlayingCard* c = card; c->next; c = c->next)
        if (!PlayingCard::CanPutWithColor(c->next, c)) return nullptr;
    // One pass from left to right keeps the first find of each kind, so an 8 of the same suit in
    // column 6 still beats another 8 in column 2 for a 7.
    PlayingCard* sameSuit = nullptr;
    PlayingCard* anySuit = nullptr;
    PlayingCard* empty = nullptr;
    for (int column = 0; column < 10; ++column) {
        if (column == from) continue;
        PlayingCard* top = General::Board()[static_cast<size_t>(column)];
        if (!top) continue;
        if (top->Value() < 1) {
            // Moving a whole column into an empty one changes nothing but costs a move.
            if (!empty && card->before && card->before->Value() >= 1) empty = top;
            continue;
        }
        // A king (13) would need a 14, so only an empty column can take it.
        if (!top->Visible() || top->Value() != card->Value() + 1) continue;
        if (top->Color() == card->Color()) {
            if (!sameSuit) sameSuit = top;
        } else if (!anySuit) {
            anySuit = top;
        }
    }
    PlayingCard* best = sameSuit ? sameSuit : anySuit ? anySuit : empty;
    // CardToMoveOnto has the last word on the chosen place; if it refuses, no lesser place is
    // tried.
    return best && card->CardToMoveOnto(best) ? best : nullptr;
}

bool MoveToBestPlace(PlayingCard* card) {
    if (PlayingCard* place = BestPlace(card)) {
        if (card->TryMove(place)) return true;
    }
    // A refused TryMove ends here too; null and placeholders get neither sound nor shake.
    if (card && card->Value() >= 1) {
        AudioMenager::NoHint();
        Shake(card);
    }
    return false;
}

}  // namespace auto_move
