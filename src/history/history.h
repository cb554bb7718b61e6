// SPDX-License-Identifier: GPL-3.0-or-later
// history: the undo stack. Each step is a move of a run between columns or a stock deal, most
// recent on top; a suit removal is undone together with the move or deal that caused it.
// Undone steps wait on a redo list (in memory only) until a new step is made.
#pragma once

#include <memory>
#include <vector>

#include "game/game.h"
#include "history/history_state.h"

class History {
  public:
    static std::vector<std::unique_ptr<StepPartHistory>>& StepsHistory() {
        return Game::Current().history.StepsHistory;
    }  // back() is the top

    using RedoStep = HistoryRedoStep;
    static std::vector<RedoStep>& RedoSteps() {
        return Game::Current().history.RedoSteps;
    }  // back() is the most recently undone

    static void AddCardToStep(PlayingCard* PickedCard, PlayingCard* From);
    static void AddAdditionalCardsToStep();
    static void EndStep();
    static void Back();
    // Plays the most recently undone step again through the normal move or deal, counted and
    // scored as that move or deal; nothing when the list is empty. A step that no longer
    // applies empties the list.
    static void Redo();
    static void ReturnCardsPosition(StepPartHistory& StepPart);
    static void Return_StandardCard(StepPartHistory& StepPart);
    static void Return_CompleteColor(StepPartHistory& StepPart);
    static void Return_AdditionalCard(StepPartHistory& StepPart);
    static void ReturnVisibilityOfCards(StepPartHistory& StepPart);
    static void ClearAll();
    static void Save(platform::XmlWriter& writer);
    static void Load(const pugi::xml_node& HistoryElements);

    // A suit was just removed; the record waits for the step that caused it.
    static void NoteGather(PlayingCard* King, bool turnedUpCardUnderKing);
    // Gives the waiting records to the step on top of the stack (the move that was just made).
    static void AttachPendingGathers();

  private:
    static std::vector<StepPartHistory::GatherRecord>& pendingGathers() {
        return Game::Current().history.pendingGathers;
    }
};
