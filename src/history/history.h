// SPDX-License-Identifier: GPL-3.0-or-later
// history: the undo stack. Each step is a move of a run between columns or a stock deal, most
// recent on top; a suit removal is undone together with the move or deal that caused it.
// Undone steps wait on a redo list (in memory only) until a new step is made.
#pragma once

#include <memory>
#include <vector>

class PlayingCard;
namespace platform {
class XmlWriter;
}
namespace pugi {
class xml_node;
}

class StepPartHistory {
  public:
    // What one suit removal caused by the step did: its King, and whether the removal turned
    // the card under the King face up.
    struct GatherRecord {
        PlayingCard* King = nullptr;
        bool TurnedUpCardUnderKing = false;
    };

    // A deal step.
    StepPartHistory() = default;
    // A move step: the moved card (the foot of the run) and the card it lay on.
    StepPartHistory(PlayingCard* PickedCard, PlayingCard* From);

    PlayingCard* PickedCard() const { return _PickedCard; }
    PlayingCard* From() const { return _From; }
    bool Visible() const { return _visible; }
    bool PickedCardsAreAdditional() const { return _PickedCardsAreAdditional; }
    // The picked card now lies in a removed suit.
    bool PickedCardsWasGather() const;

    void Save(platform::XmlWriter& writer) const;
    // A new step from its saved element; a missing element throws std::runtime_error.
    static std::unique_ptr<StepPartHistory> Load(const pugi::xml_node& StepElement);

    PlayingCard* _PickedCard = nullptr;
    PlayingCard* _From = nullptr;
    bool _visible = false;
    bool _PickedCardsAreAdditional = true;
    // The suits this step removed, in the order they went.
    std::vector<GatherRecord> _Gathered;
};

class History {
  public:
    static std::vector<std::unique_ptr<StepPartHistory>> StepsHistory;  // back() is the top

    // An undone step, to be played again: a deal, or the move of PickedCard's run onto the
    // top of Column.
    struct RedoStep {
        bool Deal = false;
        PlayingCard* PickedCard = nullptr;
        int Column = -1;
    };
    static std::vector<RedoStep> RedoSteps;  // back() is the most recently undone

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

    static void ResetState();

  private:
    static std::vector<StepPartHistory::GatherRecord> pendingGathers;
};
