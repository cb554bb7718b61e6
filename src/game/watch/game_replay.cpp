// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/watch/game_replay.h"

#include <string>

#include "cards/add_cards.h"
#include "cards/playing_card.h"
#include "game/controller/general.h"
#include "hints/hint.h"
#include "history/history.h"
#include "ui/audio_menager.h"

namespace game_replay {

bool Apply(const RecordedAction& action) {
    General::ChosenCard_Deselect();
    Hint::Deselect();
    switch (action.kind) {
        case RecordedAction::Kind::Deal: {
            if (!AddCards::AvailableCards() || !AddCards::NextStockCard()) return false;
            AudioMenager::Put();  // as the press on the stock sounds
            const int before = AddCards::licz();
            AddCards::MoveAdditionalCards();
            return AddCards::licz() == before - 1;
        }
        case RecordedAction::Kind::Undo:
            if (History::StepsHistory().empty()) return false;
            History::Back();
            return true;
        case RecordedAction::Kind::Move: {
            if (action.column < 0 || action.column > 9) return false;
            PlayingCard* card = General::FindCard(std::to_string(action.card));
            PlayingCard* target = General::Board()[static_cast<size_t>(action.column)];
            if (!card || !target || card->IsAdditionalCard || card->TableColumn() < 0 ||
                card->TableColumn() > 9 || card->TableColumn() == action.column)
                return false;
            // The move takes the run that fits the target from the column's top, as a press
            // does; it must be the run this card heads.
            return card->TryMove(target) &&
                   (card->TableColumn() == action.column || card->IsGather);
        }
    }
    return false;
}

}  // namespace game_replay
