// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's per-frame step: the back key, the drag of the chosen run, and its drop.
#include <cassert>

#include "cards/playing_card.h"
#include "game/table_invariants.h"
#include "log/debug.h"
#include "platform/console.h"
#include "game/cards_move.h"
#include "game/general.h"
#include "hints/hint.h"
#include "platform/runtime.h"
#include "ui/audio_menager.h"
#include "ui/settings.h"
#include "ui/windows_menager.h"

void General::Update() {
    platform::Runtime& rt = platform::Runtime::Get();
#ifndef NDEBUG
    // Debug builds check the table after every action (actions happen before this step).
    if (ChosenGame > 0 && Cards.size() == 114) {
        if (const std::string wrong = table_invariants::Check(); !wrong.empty()) {
            platform::Console::Error("broken table: " + wrong);
            assert(!"the table is inconsistent");
        }
    }
#endif
    if (rt.keyReleasedThisFrame(platform::Key::Escape)) {
        // A pop-up is modal: the back key only closes it, as its No does.
        if (WindowsMenager::_ActivePopUp) {
            AudioMenager::Buttons();
            WindowsMenager::CloseActivePopUp();
            return;
        }
        if (WindowsMenager::IsThisActiveWindow("Help")) {  // back to where the help was opened
            AudioMenager::Buttons();
            WindowsMenager::CloseHelpWindow();
            return;
        }
        if (WindowsMenager::IsThisActiveWindow("StartWindow")) CloseAplication();
        Hint::Deselect();
        AudioMenager::Buttons();
        if (Settings::OpenedWindow()) Settings::CloseWindow();
        WindowsMenager::OpenStartWindow();
        HideBanner();
        return;
    }
    if (CardsMove::SomeCardIsDraging && rt.pointerHeld() && ChosenCard) {
        if (const platform::Camera* camera = rt.MainCamera()) {
            const platform::Ray ray = camera->ScreenPointToRay(rt.pointerPosition());
            ChosenCard->MoveSelected({ray.origin.x, ray.origin.y, PlayingCard::DragDepth});
        }
    }
    if (rt.pointerReleasedThisFrame() && ChosenCard) {
        CardsMove::SomeCardIsDraging = false;
        PlayingCard* where = ChosenCard->BoundedCard();
        ChosenCard->MoveSelectedReset();
        if (!where) return;
        const int n = ChosenCard->TableNumber();
        if (ChosenCard->TryMove(where)) {
            where->Deselect();
            ChosenCard = nullptr;
            if (n >= 0 && n < 10 && Board[static_cast<size_t>(n)]) Board[static_cast<size_t>(n)]->Deselect();
        }
    }
}
