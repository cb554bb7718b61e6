// SPDX-License-Identifier: GPL-3.0-or-later
// history/history_state: the undo stack's steps, the redo list and the suit removals waiting
// for their step, kept by the game object (History makes, saves and undoes the steps).
// Includes no game class.
#pragma once

#include <cstdint>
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

// An undone step, to be played again: a deal, or the move of PickedCard's run onto the top of
// Column (History::RedoStep).
struct HistoryRedoStep {
    bool Deal = false;
    PlayingCard* PickedCard = nullptr;
    int Column = -1;
};

struct HistoryState {
    std::vector<std::unique_ptr<StepPartHistory>> StepsHistory;  // back() is the top
    std::vector<HistoryRedoStep> RedoSteps;  // back() is the most recently undone
    std::vector<StepPartHistory::GatherRecord> pendingGathers;
    std::uint64_t stepsMade = 0;  // steps put on the stack so far (made, dealt or read)
};
