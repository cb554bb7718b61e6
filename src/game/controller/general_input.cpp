// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's per-frame step: the back key, the drag of the chosen run, and its drop.
#include <cassert>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/assist/solver_answer.h"
#include "game/controller/cards_move.h"
#include "game/controller/general.h"
#include "game/controller/table_invariants.h"
#include "game/game.h"
#include "hints/hint.h"
#include "history/history.h"
#include "log/debug.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "ui/audio_menager.h"
#include "ui/buttons_action_menager.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

void General::Update() {
    platform::Runtime& rt = platform::Runtime::Get();
#ifndef NDEBUG
    // Debug builds check the table after every action (actions happen before this step).
    if (ChosenGame() > 0 && Cards().size() == 114) {
        if (const std::string wrong = table_invariants::Check(); !wrong.empty()) {
            platform::Console::Error("broken table: " + wrong);
            assert(!"the table is inconsistent");
        }
    }
#endif
    if (LossIsProved()) GameOver();
    if (rt.keyReleasedThisFrame(platform::Key::Escape)) {
        // A pop-up is modal: the back key only closes it, as its No does.
        if (WindowsMenager::_ActivePopUp()) {
            AudioMenager::Buttons();
            WindowsMenager::CloseActivePopUp();
            return;
        }
        if (WindowsMenager::IsThisActiveWindow("Help")) {  // back to where the help was opened
            AudioMenager::Buttons();
            WindowsMenager::CloseHelpWindow();
            return;
        }
        // Back from the pause window returns to the table, as its Continue does.
        if (WindowsMenager::IsThisActiveWindow("Pause") && ChosenGame() > 0) {
            ButtonsActionMenager::Continue();
            return;
        }
        if (WindowsMenager::IsThisActiveWindow("StartWindow")) CloseAplication();
        Hint::Deselect();
        // The run being dragged goes back to its column and the chosen (or key-taken) run is
        // let go, so that nothing is still chosen when the game is continued.
        if (ChosenCard() && CardsMove::SomeCardIsDraging()) ChosenCard()->MoveSelectedReset();
        CardsMove::SomeCardIsDraging() = false;
        ChosenCard_Deselect();
        AudioMenager::Buttons();
        if (Settings::OpenedWindow()) Settings::CloseWindow();
        WindowsMenager::OpenStartWindow();
        HideBanner();
        return;
    }
    if (CardsMove::SomeCardIsDraging() && rt.pointerHeld() && ChosenCard()) {
        if (const platform::Camera* camera = rt.MainCamera()) {
            const platform::Ray ray = camera->ScreenPointToRay(rt.pointerPosition());
            ChosenCard()->MoveSelected({ray.origin.x, ray.origin.y, PlayingCard::DragDepth});
        }
    }
    // A press that ended (a tap that chose a card or moved the chosen run, a press on a card
    // that took nothing) leaves no drag behind: the loss check and the highlights wait on it.
    if (!ChosenCard() && (rt.pointerReleasedThisFrame() || !rt.pointerHeld()))
        CardsMove::SomeCardIsDraging() = false;
    if (rt.pointerReleasedThisFrame() && ChosenCard()) {
        CardsMove::SomeCardIsDraging() = false;
        PlayingCard* where = ChosenCard()->BoundedCard();
        ChosenCard()->MoveSelectedReset();
        if (!where) return;
        const int n = ChosenCard()->TableNumber();
        if (Game::Current().Move(*ChosenCard(), *where)) {  // which sounds the put
            where->DeselectSilently();
            ChosenCard() = nullptr;
            if (n >= 0 && n < 10 && Board()[static_cast<size_t>(n)])
                Board()[static_cast<size_t>(n)]->DeselectSilently();
        }
    }
}

bool General::LossIsProved() {
    // The status read here is the one the solver link took this frame, before this step
    // (its component updates first), so it is about the table as it stands.
    if (solver_answer::Status() != SolverAnswer::Lost) return false;
    // A question over the table (go back that far?) is answered first.
    if (!TableTakesPresses() || CardsMove::SomeCardIsDraging() || WindowsMenager::_ActivePopUp())
        return false;
    // A table reached by undo is the player's own way back: the loss was declared already
    // (or the player looks for another line); the next move or deal may declare it again.
    if (!History::RedoSteps().empty()) return false;
    return !AddCards::AvailableCards() && !PlayingCard::AllCardsGather() && !Hint::AnySuggestion();
}
