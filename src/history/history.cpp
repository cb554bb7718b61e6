// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/history.h"

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "game/game.h"
#include "hints/hint.h"
#include "layout/refresh_cards_positions.h"
#include "log/debug.h"
#include "scoring/game_recorder.h"
#include "scoring/moves_menager.h"
#include "scoring/points_menager.h"
#include "ui/audio_menager.h"

// Copies From's face as it is at this moment. Undo turns From down again only when it was hidden
// here, so the step must be made before the move turns From up.
StepPartHistory::StepPartHistory(PlayingCard* PickedCard, PlayingCard* From)
    : _PickedCard(PickedCard),
      _From(From),
      _visible(From && From->Visible()),
      _PickedCardsAreAdditional(false) {}

// Asked at undo time rather than stored. Undo goes newest first, so the removals of later steps
// have been taken back by then.
bool StepPartHistory::PickedCardsWasGather() const {
    return _PickedCard && _PickedCard->IsGather;
}

void History::AddCardToStep(PlayingCard* PickedCard, PlayingCard* From) {
    RedoSteps().clear();  // a new move: what was undone can no longer be played again
    StepsHistory().push_back(std::make_unique<StepPartHistory>(PickedCard, From));
    ++Game::Current().history.stepsMade;
    // The hints wait for the move to be done (PlayingCard::TryMove refreshes them once): here
    // the run has not moved yet.
}

void History::AddAdditionalCardsToStep() {
    RedoSteps().clear();
    auto step = std::make_unique<StepPartHistory>();
    step->_Gathered.swap(pendingGathers());
    StepsHistory().push_back(std::move(step));
    ++Game::Current().history.stepsMade;
    EndStep();
}

void History::EndStep() {
    Hint::Refresh();
}

void History::NoteGather(PlayingCard* King, bool turnedUpCardUnderKing) {
    pendingGathers().push_back({King, turnedUpCardUnderKing});
}

void History::AttachPendingGathers() {
    if (pendingGathers().empty()) return;
    if (StepsHistory().empty()) {
        pendingGathers().clear();
        return;
    }
    auto& gathered = StepsHistory().back()->_Gathered;
    gathered.insert(gathered.end(), pendingGathers().begin(), pendingGathers().end());
    pendingGathers().clear();
}

void History::Back() {
    if (StepsHistory().empty()) return;
    GameRecorder::Undone();
    MovesMenager::set_add(1);
    std::unique_ptr<StepPartHistory> step = std::move(StepsHistory().back());
    StepsHistory().pop_back();
    RedoStep redo;
    redo.Deal = step->PickedCardsAreAdditional();
    if (!redo.Deal && step->PickedCard()) {
        redo.PickedCard = step->PickedCard();
        redo.Column = step->PickedCard()->TableColumn();  // a removed suit keeps its column
    }
    ReturnCardsPosition(*step);
    RedoSteps().push_back(redo);
    Hint::Refresh();
    Game::Current().changes.Tell(GameChange::TableChanged);
}

void History::Redo() {
    if (RedoSteps().empty()) return;
    // Making the step clears the list (it is a new step); the rest is put back afterwards.
    std::vector<RedoStep> rest = RedoSteps();
    const RedoStep step = rest.back();
    rest.pop_back();
    General::ChosenCard_Deselect();
    bool done = false;
    if (step.Deal) {
        done = AddCards::AvailableCards();
        if (done) {
            AudioMenager::Put();  // as the stock's press
            AddCards::MoveAdditionalCards();
        }
    } else if (step.PickedCard && step.Column >= 0 && step.Column < 10) {
        done = step.PickedCard->TryMove(General::Board()[static_cast<size_t>(step.Column)]);
    }
    if (done) GameRecorder::Redone();
    if (done)
        RedoSteps() = std::move(rest);
    else
        RedoSteps().clear();
}

void History::ReturnCardsPosition(StepPartHistory& StepPart) {
    Debug::Log("ReturnCardPosition");
    // A deal has no picked card, so its flag is tested first. A removed suit needs its own way
    // because it must lie on the column again before the run can leave it.
    if (StepPart.PickedCardsAreAdditional())
        Return_AdditionalCard(StepPart);
    else if (StepPart.PickedCardsWasGather())
        Return_CompleteColor(StepPart);
    else
        Return_StandardCard(StepPart);
}

void History::Return_StandardCard(StepPartHistory& StepPart) {
    PlayingCard* picked = StepPart.PickedCard();
    PlayingCard* from = StepPart.From();
    if (!picked || !from || picked->TableColumn() < 0 || picked->TableColumn() > 9) {
        Debug::LogError("ERROR: an undo step without its cards");
        return;
    }
    const size_t c = static_cast<size_t>(picked->TableColumn());
    if (picked->before) General::Board()[c] = picked->before;
    General::Board()[c]->Deselect();  // the one put sound of the undone move
    from->TopCard()->DeselectSilently();
    picked->MoveWithoutHistory(from);
    ReturnVisibilityOfCards(StepPart);
    Debug::Log("Back: " + picked->ToString() + " to: " + from->ToString());
    RefreshCardsPositions{picked};
    RefreshCardsPositions{General::Board()[c]};
}

namespace {

// Brings one removed suit back onto its column, as it lay before the removal.
void RestoreRemovedSuit(PlayingCard* king, bool turnedUpCardUnderKing) {
    PointsMenager::AddValue(-100);
    PlayingCard::UnGather(king);
    // The check on Value keeps a placeholder, whose value is negative, from being turned over.
    if (turnedUpCardUnderKing && king->before && king->before->Value() >= 1)
        king->before->SetVisible(false);
}

}  // namespace

void History::Return_CompleteColor(StepPartHistory& StepPart) {
    PlayingCard* king = StepPart.PickedCard();
    // The picked card is the foot of the moved run and may be, say, a 5. The walk goes down
    // through the removed cards 6, 7 and so on to the King, by which the record is found.
    for (int steps = 0;
         king->before && king->before->IsGather && steps < PlayingCard::MaxChainLength; ++steps)
        king = king->before;
    bool turnedUp = false;
    for (const auto& record : StepPart._Gathered)
        if (record.King == king) turnedUp = record.TurnedUpCardUnderKing;
    RestoreRemovedSuit(king, turnedUp);
    // The suit lies on its column again, so the move can now be taken back like an ordinary one.
    Return_StandardCard(StepPart);
}

void History::Return_AdditionalCard(StepPartHistory& StepPart) {
    // Suits the deal removed come back first, latest first, so that every dealt card is again
    // the top of its column when the deal is taken back.
    for (auto it = StepPart._Gathered.rbegin(); it != StepPart._Gathered.rend(); ++it) {
        // Restoring a suit that is not removed would take the points off once more.
        if (!it->King || !it->King->IsGather) continue;
        RestoreRemovedSuit(it->King, it->TurnedUpCardUnderKing);
        RefreshCardsPositions{it->King};
    }
    AddCards::Return_additionalCards();
}

void History::ReturnVisibilityOfCards(StepPartHistory& StepPart) {
    if (!StepPart.Visible() && StepPart.From() && StepPart.From()->Value() >= 1)
        StepPart.From()->SetVisible(false);
}

void History::ClearAll() {
    StepsHistory().clear();
    RedoSteps().clear();
    pendingGathers().clear();
}
