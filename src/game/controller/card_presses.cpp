// SPDX-License-Identifier: GPL-3.0-or-later
// Presses on cards and on the table.
#include "cards/playing_card.h"
#include "game/controller/auto_move.h"
#include "game/controller/board_menager.h"
#include "game/controller/cards_move.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "hints/hint.h"
#include "log/debug.h"
#include "platform/runtime.h"
#include "ui/audio_menager.h"

bool& CardsMove::SomeCardIsDraging() {
    return Game::Current().cardsMove.SomeCardIsDraging;
}

void CardsMove::OnPointerDown() {
    if (!General::TableTakesPresses()) return;
    PlayingCard* pressed = General::FindCard(gameObject()->name());
    // A press on the stock only deals; the stock's own handler takes it.
    if (pressed && pressed->IsAdditionalCard) return;
    // A card still flying to its place in the opening deal is neither chosen nor a target.
    if (pressed && pressed->OnOpeningFlight()) return;
    Hint::Deselect();
    SomeCardIsDraging() = true;
    if (!pressed) {
        Debug::LogWarning("Cards.Find return null");
        return;
    }
    if (!General::ChosenCard()) {
        if (pressed->Visible() && !pressed->shadow() && pressed->Value() > 0) {
            General::ChosenCard() = pressed;
            pressed->Select();
        }
        return;
    }
    PlayingCard* chosen = General::ChosenCard();
    // The put sounds once: with the move, or as the chosen run is let go without one.
    chosen->DeselectSilently();
    if (Game::Current().Move(*chosen, *pressed)) {
        General::ChosenCard() = nullptr;
        return;
    }
    AudioMenager::Put();
    if (pressed->TableNumber() != chosen->TableNumber() && !pressed->shadow()) {
        General::ChosenCard() = pressed;
        pressed->Select();
        Debug::Log("Wybrano " + pressed->ToString());
    } else {
        General::ChosenCard() = nullptr;
        // The second press of a double-click on the chosen run sends it where it fits best.
        if (platform::Runtime::Get().pointerClicks() >= 2 && pressed == chosen)
            auto_move::MoveToBestPlace(pressed);
    }
}

void BoardMenager::OnPointerDown() {
    if (!General::TableTakesPresses()) return;
    General::ChosenCard_Deselect();
    Hint::Deselect();
}
